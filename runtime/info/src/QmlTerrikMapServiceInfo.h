/*
 * Declares the map service wrapper that scripts can create and fill themselves as well as receive
 * ready-made. Writing json goes to setJson, which swaps m_impl; the three JSON overrides read back
 * from whatever core object is held, and the readers named json, unknownJson and unsupportedJson
 * are inherited. Since m_impl can be null or change during the object's life, C++ callers should
 * fetch it anew through the rt accessors instead of keeping a raw pointer.
 */
#pragma once

#include "CreateModeOneToOne.h"
#include "QmlEnums.h"
#include "QmlJsonSerializable.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace QGVImpl {
// These two are the core types named in the declarations below, and just behind shared_ptr or raw
// pointers, so no definition is needed here.
class IdInfoImpl;
class TerrikMapServiceInfoImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlIdInfo;
class QmlMapServiceCapabilities;
class QmlServiceDocumentInfo;
class QmlServiceTimeInfo;
class QmlSpatialReference;
class QmlTileInfo;
class QmlUnit;

// What a map service says of itself ("TerrikMapServiceInfo"). A script may declare one and fill it from a
// map service's JSON; until then it has no core object and reads the defaults (NaN scales, -1 limits and
// source type, empty texts and lists, null objects). Writing json replaces the core object and empties the
// list caches, so lists read before show the new description's entries.
class QmlTerrikMapServiceInfo : public QmlObject, public QmlJsonSerializable, public CreateModeOneToOne
{
    Q_OBJECT

    Q_PROPERTY(QJsonValue json READ json WRITE setJson)
    Q_PROPERTY(QJsonValue unknownJson READ unknownJson)
    Q_PROPERTY(QJsonValue unsupportedJson READ unsupportedJson)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QmlMapServiceCapabilities *capabilities READ capabilities CONSTANT)
    Q_PROPERTY(QmlServiceDocumentInfo *documentInfo READ documentInfo CONSTANT)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent CONSTANT)
    Q_PROPERTY(QmlEnvelope *initialExtent READ initialExtent CONSTANT)
    Q_PROPERTY(QmlTileInfo *tileInfo READ tileInfo CONSTANT)
    Q_PROPERTY(QmlServiceTimeInfo *timeInfo READ timeInfo CONSTANT)
    Q_PROPERTY(QmlUnit *unit READ unit CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QString attribution READ attribution CONSTANT)
    Q_PROPERTY(QString mapName READ mapName CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString serviceDescription READ serviceDescription CONSTANT)
    Q_PROPERTY(QmlEnums::ServiceType serviceSourceType READ serviceSourceType CONSTANT)
    Q_PROPERTY(QStringList supportedImageFormatTypes READ supportedImageFormatTypes CONSTANT)
    Q_PROPERTY(QStringList tileServers READ tileServers CONSTANT)
    Q_PROPERTY(bool exportTilesAllowed READ exportTilesAllowed CONSTANT)
    Q_PROPERTY(bool singleFusedMapCache READ singleFusedMapCache CONSTANT)
    Q_PROPERTY(bool supportsDynamicLayers READ supportsDynamicLayers CONSTANT)
    Q_PROPERTY(int maxExportTilesCount READ maxExportTilesCount CONSTANT)
    Q_PROPERTY(int maxImageHeight READ maxImageHeight CONSTANT)
    Q_PROPERTY(int maxImageWidth READ maxImageWidth CONSTANT)
    Q_PROPERTY(int maxRecordCount READ maxRecordCount CONSTANT)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIdInfo> layerInfos READ layerInfos CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlIdInfo> tableInfos READ tableInfos CONSTANT)

public:
    // Q_INVOKABLE makes the constructor callable through the meta-object system, and explicit
    // prevents a QObject pointer from turning into a wrapper unasked.
    Q_INVOKABLE explicit QmlTerrikMapServiceInfo(QObject *parent = nullptr);
    // Takes a share of an existing description; a null impl is accepted and leaves the getters on
    // their defaults.
    QmlTerrikMapServiceInfo(const std::shared_ptr<QGVImpl::TerrikMapServiceInfoImpl> &impl, QObject *parent);
    ~QmlTerrikMapServiceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // May return null, and a pointer obtained before setJson dangles afterwards unless someone
    // else holds a share.
    QGVImpl::TerrikMapServiceInfoImpl *rtTerrikMapServiceInfoImpl() { return m_impl.get(); }
    const QGVImpl::TerrikMapServiceInfoImpl *rtTerrikMapServiceInfoImpl() const { return m_impl.get(); }
    // A share keeps the core object alive across setJson, but then refers to the former
    // description while the wrapper has moved on.
    std::shared_ptr<QGVImpl::TerrikMapServiceInfoImpl> rtTerrikMapServiceInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::TerrikMapServiceInfoImpl> rtTerrikMapServiceInfoImplSP() const { return m_impl; }

    // Gives an empty string without a core object; the two object readers below likewise give
    // empty JSON objects.
    QString toJsonString() const override;
    QJsonObject unknownJsonObj() const override;
    QJsonObject unsupportedJsonObj() const override;
    // Replaces the whole description and does not merge: values missing from the new JSON are not
    // carried over from the old core object.
    void setJson(const QJsonValue &json) override;

    QUrl url() const;
    QmlMapServiceCapabilities *capabilities() const;
    QmlServiceDocumentInfo *documentInfo() const;
    QmlEnvelope *fullExtent() const;
    QmlEnvelope *initialExtent() const;
    QmlTileInfo *tileInfo() const;
    QmlServiceTimeInfo *timeInfo() const;
    QmlUnit *unit() const;
    QmlSpatialReference *spatialReference() const;
    QString attribution() const;
    QString mapName() const;
    QString description() const;
    QString serviceDescription() const;
    // Gives ServiceTypeUnknown until there is a core object to ask.
    QmlEnums::ServiceType serviceSourceType() const;
    QStringList supportedImageFormatTypes() const;
    QStringList tileServers() const;
    bool exportTilesAllowed() const;
    bool singleFusedMapCache() const;
    bool supportsDynamicLayers() const;
    // This and the three limits after it are plain int, with -1 standing for no core object.
    int maxExportTilesCount() const;
    int maxImageHeight() const;
    int maxImageWidth() const;
    int maxRecordCount() const;
    QString currentVersion() const;
    double maxScale() const;
    double minScale() const;
    // The list getters are not const because the property they return points at this object and
    // its cache.
    QQmlListProperty<QmlIdInfo> layerInfos();
    QQmlListProperty<QmlIdInfo> tableInfos();

private:
    // The cache passed must be the one that belongs to the chosen list, as the function does not
    // check that cache and tables agree. It works with or without a core object.
    QQmlListProperty<QmlIdInfo> idInfoList(QList<std::shared_ptr<QGVImpl::IdInfoImpl>> *cache, bool tables);

    // Null after default construction, and replaced by each setJson call, so methods must test it
    // before use.
    std::shared_ptr<QGVImpl::TerrikMapServiceInfoImpl> m_impl;
    // Both caches have to be emptied whenever m_impl is replaced, or they would keep entries of
    // the earlier description.
    QList<std::shared_ptr<QGVImpl::IdInfoImpl>> m_layerInfosCache;
    QList<std::shared_ptr<QGVImpl::IdInfoImpl>> m_tableInfosCache;
};
