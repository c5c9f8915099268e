/*
 * Holds the description of a feature service: its texts, flags, extents, layer and table lists and
 * nested descriptions. The static functions fill an object from JSON, after which the class itself
 * offers getters only. Nested descriptions are handed out as shared pointers, so a caller gets the
 * same object that toJsonObject later writes.
 */
#pragma once

#include "ObjectImpl.h"

#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {

// Forward declarations are enough here, as the getters only copy shared pointers. Code that uses
// the objects behind them must include their headers.
class EditorTrackingInfoImpl;
class EnvelopeImpl;
class FeatureServiceCapabilitiesImpl;
class IdInfoImpl;
class ServiceDocumentInfoImpl;
class SpatialReferenceImpl;
class SyncCapabilitiesImpl;
class UnitImpl;

// What a feature service says of itself. JSON: "layers" and "tables" (id descriptions: layers of kind 1,
// tables of kind 0, unless an entry says otherwise), "capabilities" (a list of names or a text of them),
// "units" (a wkid), "maxRecordCount" 64-bit; every other member named after its getter; extents without a
// spatial reference take the service's. Other members are kept and written back.
class TerrikFeatureServiceInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Public because fromJsonObject calls std::make_shared; the result holds the defaults given at
    // the members below.
    TerrikFeatureServiceInfoImpl();
    ~TerrikFeatureServiceInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TerrikFeatureServiceInfoImpl> fromJson(const QString &json);
    // Does not return null, even for an empty object.
    static std::shared_ptr<TerrikFeatureServiceInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    // A copy by value; changing it has no effect on this object.
    QJsonObject unknownJson() const { return m_unknownJson; }

    QUrl url() const { return m_url; }
    bool allowGeometryUpdates() const { return m_allowGeometryUpdates; }
    QString attribution() const { return m_attribution; }
    QString description() const { return m_description; }
    std::shared_ptr<ServiceDocumentInfoImpl> documentInfo() const { return m_documentInfo; }
    std::shared_ptr<EditorTrackingInfoImpl> editorTrackingInfo() const { return m_editorTrackingInfo; }
    // Typed as IdInfoImpl, though the entries are made by MapServiceLayerIdInfoImpl.
    QList<std::shared_ptr<IdInfoImpl>> layerInfos() const { return m_layerInfos; }
    std::shared_ptr<FeatureServiceCapabilitiesImpl> featureServiceCapabilities() const
    {
        return m_featureServiceCapabilities;
    }
    std::shared_ptr<SpatialReferenceImpl> spatialReference() const { return m_spatialReference; }
    std::shared_ptr<EnvelopeImpl> fullExtent() const { return m_fullExtent; }
    bool hasStaticData() const { return m_hasStaticData; }
    bool hasVersionedData() const { return m_hasVersionedData; }
    std::shared_ptr<EnvelopeImpl> initialExtent() const { return m_initialExtent; }
    qint64 maxRecordCount() const { return m_maxRecordCount; }
    QString serviceDescription() const { return m_serviceDescription; }
    bool supportsDisconnectedEditing() const { return m_supportsDisconnectedEditing; }
    // Null when the service has none. The object is shared and has setters, so changing a flag on
    // it also changes what toJson writes here.
    std::shared_ptr<SyncCapabilitiesImpl> syncCapabilities() const { return m_syncCapabilities; }
    bool syncEnabled() const { return m_syncEnabled; }
    QList<std::shared_ptr<IdInfoImpl>> tableInfos() const { return m_tableInfos; }
    // Stored in the JSON as "currentVersion".
    QString version() const { return m_version; }
    double zDefault() const { return m_zDefault; }
    bool zDefaultsEnabled() const { return m_zDefaultsEnabled; }
    // May be null; test it before use, as toJsonObject does.
    std::shared_ptr<UnitImpl> unit() const { return m_unit; }

private:
    QUrl m_url;
    bool m_allowGeometryUpdates = false;
    QString m_attribution;
    QString m_description;
    std::shared_ptr<ServiceDocumentInfoImpl> m_documentInfo;
    std::shared_ptr<EditorTrackingInfoImpl> m_editorTrackingInfo;
    QList<std::shared_ptr<IdInfoImpl>> m_layerInfos;
    std::shared_ptr<FeatureServiceCapabilitiesImpl> m_featureServiceCapabilities;
    std::shared_ptr<SpatialReferenceImpl> m_spatialReference;
    std::shared_ptr<EnvelopeImpl> m_fullExtent;
    bool m_hasStaticData = false;
    bool m_hasVersionedData = false;
    std::shared_ptr<EnvelopeImpl> m_initialExtent;
    // -1 means that the service stated no limit.
    qint64 m_maxRecordCount = -1;
    QString m_serviceDescription;
    bool m_supportsDisconnectedEditing = false;
    std::shared_ptr<SyncCapabilitiesImpl> m_syncCapabilities;
    bool m_syncEnabled = false;
    QList<std::shared_ptr<IdInfoImpl>> m_tableInfos;
    QString m_version;
    double m_zDefault = 0.0;
    bool m_zDefaultsEnabled = false;
    std::shared_ptr<UnitImpl> m_unit;
    // What was left of the source once the known members were taken; toJsonObject starts from it.
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

// Allows the pointer to be stored in a QVariant; must stay at global scope.
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TerrikFeatureServiceInfoImpl>)
