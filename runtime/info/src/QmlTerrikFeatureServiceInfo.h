/*
 * Declares a QML object whose properties are all CONSTANT, so QML expects no change signals and
 * bindings read them without watching for updates. That fits because the constructor sets m_impl
 * and no method of the class replaces it. Code in C++ reaches the same core object through the rt
 * accessors, either borrowed or as a share.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Names are enough for the core types, since the header uses them just behind shared_ptr or raw
// pointers. A source file that calls into one must include its header.
class EditorTrackingInfoImpl;
class EnvelopeImpl;
class FeatureServiceCapabilitiesImpl;
class IdInfoImpl;
class ServiceDocumentInfoImpl;
class SpatialReferenceImpl;
class SyncCapabilitiesImpl;
class TerrikFeatureServiceInfoImpl;
class UnitImpl;
} // namespace QGVImpl

// The wrapper types stay incomplete here too: getters return pointers to them, and
// QQmlListProperty takes QmlIdInfo as a template argument without holding one by value.
class QmlEditorTrackingInfo;
class QmlEnvelope;
class QmlFeatureServiceCapabilities;
class QmlIdInfo;
class QmlServiceDocumentInfo;
class QmlSpatialReference;
class QmlSyncCapabilities;
class QmlUnit;

// What a feature service says of itself ("TerrikFeatureServiceInfo"), read-only; the core's errors
// become its error.
class QmlTerrikFeatureServiceInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(bool allowGeometryUpdates READ allowGeometryUpdates CONSTANT)
    Q_PROPERTY(QString attribution READ attribution CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QmlServiceDocumentInfo *documentInfo READ documentInfo CONSTANT)
    Q_PROPERTY(QmlEditorTrackingInfo *editorTrackingInfo READ editorTrackingInfo CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIdInfo> layerInfos READ layerInfos CONSTANT)
    Q_PROPERTY(
        QmlFeatureServiceCapabilities *featureServiceCapabilities READ featureServiceCapabilities CONSTANT)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent CONSTANT)
    Q_PROPERTY(bool hasStaticData READ hasStaticData CONSTANT)
    Q_PROPERTY(bool hasVersionedData READ hasVersionedData CONSTANT)
    Q_PROPERTY(QmlEnvelope *initialExtent READ initialExtent CONSTANT)
    Q_PROPERTY(QString maxRecordCount READ maxRecordCount CONSTANT)
    Q_PROPERTY(double maxRecordCountAsInt READ maxRecordCountAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QString serviceDescription READ serviceDescription CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(bool supportsDisconnectedEditing READ supportsDisconnectedEditing CONSTANT)
    Q_PROPERTY(QmlSyncCapabilities *syncCapabilities READ syncCapabilities CONSTANT)
    Q_PROPERTY(bool syncEnabled READ syncEnabled CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIdInfo> tableInfos READ tableInfos CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(double zDefault READ zDefault CONSTANT)
    Q_PROPERTY(bool zDefaultsEnabled READ zDefaultsEnabled CONSTANT)
    Q_PROPERTY(QmlUnit *unit READ unit CONSTANT)

public:
    // Pass a non-null impl, as the getters use it unchecked. The wrapper takes a share, so the
    // caller may drop its own afterwards.
    QmlTerrikFeatureServiceInfo(
        const std::shared_ptr<QGVImpl::TerrikFeatureServiceInfoImpl> &impl, QObject *parent);
    ~QmlTerrikFeatureServiceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // The pointer is borrowed: it stays valid while this wrapper or another holder keeps a share.
    // Use the SP form to keep the core object longer.
    QGVImpl::TerrikFeatureServiceInfoImpl *rtTerrikFeatureServiceInfoImpl() { return m_impl.get(); }
    const QGVImpl::TerrikFeatureServiceInfoImpl *rtTerrikFeatureServiceInfoImpl() const
    {
        return m_impl.get();
    }
    std::shared_ptr<QGVImpl::TerrikFeatureServiceInfoImpl> rtTerrikFeatureServiceInfoImplSP()
    {
        return m_impl;
    }
    // Unlike the const raw-pointer accessor, this one gives a share of a non-const object, so a
    // caller holding a const wrapper can still reach the core's non-const methods.
    std::shared_ptr<QGVImpl::TerrikFeatureServiceInfoImpl> rtTerrikFeatureServiceInfoImplSP() const
    {
        return m_impl;
    }

    QUrl url() const;
    bool allowGeometryUpdates() const;
    QString attribution() const;
    QString description() const;
    QmlServiceDocumentInfo *documentInfo() const;
    QmlEditorTrackingInfo *editorTrackingInfo() const;
    // Not const, because the returned property refers to this object and to its cache member by
    // plain pointers.
    QQmlListProperty<QmlIdInfo> layerInfos();
    QmlFeatureServiceCapabilities *featureServiceCapabilities() const;
    QmlEnvelope *fullExtent() const;
    bool hasStaticData() const;
    bool hasVersionedData() const;
    QmlEnvelope *initialExtent() const;
    QString maxRecordCount() const;
    // The property carries REVISION 3, so QML sees it just through an import that brings in that
    // revision. The text form in maxRecordCount has no such limit.
    double maxRecordCountAsInt();
    QString serviceDescription() const;
    QmlSpatialReference *spatialReference() const;
    bool supportsDisconnectedEditing() const;
    QmlSyncCapabilities *syncCapabilities() const;
    bool syncEnabled() const;
    QQmlListProperty<QmlIdInfo> tableInfos();
    QString version() const;
    double zDefault() const;
    bool zDefaultsEnabled() const;
    QmlUnit *unit() const;

private:
    // Set once by the constructor and shared with whoever else holds the core object, which
    // therefore may outlive this wrapper.
    std::shared_ptr<QGVImpl::TerrikFeatureServiceInfoImpl> m_impl;
    // The cache sits in the wrapper because QQmlListProperty owns no elements and merely points at
    // its data. Its address must stay stable for as long as a list property is in use.
    QList<std::shared_ptr<QGVImpl::IdInfoImpl>> m_layerInfosCache;
    QList<std::shared_ptr<QGVImpl::IdInfoImpl>> m_tableInfosCache;
};
