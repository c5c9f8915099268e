/*
 * Declares the read-only QML face of an image service's description, with CONSTANT properties that
 * are backed by a core object fixed at construction. Scalars and nested objects are fetched from
 * the core on each read, while the two list properties also use cache members held here. The rt
 * accessors give C++ code the core object itself.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// Forward declarations suffice, as the core types appear here just behind pointers; the source
// file includes their definitions.
class EnvelopeImpl;
class FieldImpl;
class LayerTimeInfoImpl;
class RenderingRuleInfoImpl;
class SpatialReferenceImpl;
class TerrikImageServiceInfoImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlField;
class QmlLayerTimeInfo;
class QmlRenderingRuleInfo;
class QmlSpatialReference;

// What an image service says of itself ("TerrikImageServiceInfo"), read-only. Each wrapper records
// itself as the core object's outer wrapper; the core's errors are not wired.
class QmlTerrikImageServiceInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString attribution READ attribution CONSTANT)
    Q_PROPERTY(QString currentVersion READ currentVersion CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlField> fields READ fields CONSTANT)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent CONSTANT)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QmlEnums::PixelType pixelType READ pixelType CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlRenderingRuleInfo> renderingRuleInfos READ renderingRuleInfos CONSTANT)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QmlLayerTimeInfo *timeInfo READ timeInfo CONSTANT REVISION 3)

public:
    // The impl should be non-null, since the getters use it unchecked. The core object is handed
    // this wrapper's address during construction.
    QmlTerrikImageServiceInfo(
        const std::shared_ptr<QGVImpl::TerrikImageServiceInfoImpl> &impl, QObject *parent);
    ~QmlTerrikImageServiceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, valid while some share of the core object exists; it must not be deleted
    // by the caller.
    QGVImpl::TerrikImageServiceInfoImpl *rtTerrikImageServiceInfoImpl() { return m_impl.get(); }
    const QGVImpl::TerrikImageServiceInfoImpl *rtTerrikImageServiceInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TerrikImageServiceInfoImpl> rtTerrikImageServiceInfoImplSP() { return m_impl; }
    std::shared_ptr<QGVImpl::TerrikImageServiceInfoImpl> rtTerrikImageServiceInfoImplSP() const
    {
        return m_impl;
    }

    QString attribution() const;
    QString currentVersion() const;
    // Not const, since the list property keeps plain pointers to this object and to m_fieldsCache.
    QQmlListProperty<QmlField> fields();
    QmlEnvelope *fullExtent() const;
    double maxScale() const;
    double minScale() const;
    QString name() const;
    QmlEnums::PixelType pixelType() const;
    QmlSpatialReference *spatialReference() const;
    QQmlListProperty<QmlRenderingRuleInfo> renderingRuleInfos();
    QUrl url() const;
    // Its property has REVISION 3, so QML code needs an import that includes that revision to see
    // it.
    QmlLayerTimeInfo *timeInfo() const;

private:
    std::shared_ptr<QGVImpl::TerrikImageServiceInfoImpl> m_impl;
    // Each list has a cache of its own, typed by its core element, and a list property points into
    // it; the wrapper must outlive such properties.
    QList<std::shared_ptr<QGVImpl::FieldImpl>> m_fieldsCache;
    QList<std::shared_ptr<QGVImpl::RenderingRuleInfoImpl>> m_renderingRuleInfosCache;
};
