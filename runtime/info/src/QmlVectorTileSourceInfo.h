/*
 * Declares the QML face of a vector tile source's description, a thin object around one shared
 * impl. Its properties are CONSTANT, so QML bindings read them without waiting for a change
 * signal. QML reads through the property getters, while C++ code reaches the impl itself through
 * the rt accessors.
 */
#pragma once

#include "QmlLevelOfDetail.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QUrl>

#include <memory>

namespace QGVImpl {
class VectorTileSourceInfoImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlPoint;
class QmlSpatialReference;
class QmlVectorTileStyle;

// What a vector tile source says of itself ("VectorTileSourceInfo"), read-only. Object-valued reads are new
// wrappers each time; the levels are copied on their first non-empty read and kept.
class QmlVectorTileSourceInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QmlVectorTileStyle *defaultStyle READ defaultStyle CONSTANT)
    Q_PROPERTY(QUrl defaultStyleUrl READ defaultStyleUrl CONSTANT)
    Q_PROPERTY(bool exportTilesAllowed READ exportTilesAllowed CONSTANT)
    Q_PROPERTY(QmlEnvelope *fullExtent READ fullExtent CONSTANT)
    Q_PROPERTY(QmlEnvelope *initialExtent READ initialExtent CONSTANT)
    Q_PROPERTY(int maxExportTilesCount READ maxExportTilesCount CONSTANT REVISION 3)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QmlPoint *origin READ origin CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlLevelOfDetail> levelsOfDetail READ levelsOfDetail CONSTANT REVISION 2)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    // A null info is accepted and yields an object whose getters return their fallback values.
    QmlVectorTileSourceInfo(const std::shared_ptr<QGVImpl::VectorTileSourceInfoImpl> &info, QObject *parent);
    ~QmlVectorTileSourceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed pointer, null without an impl. It stays valid only while something holds the impl,
    // so code that keeps it longer should take the shared pointer below.
    QGVImpl::VectorTileSourceInfoImpl *rtVectorTileSourceInfoImpl() const { return m_info.get(); }
    std::shared_ptr<QGVImpl::VectorTileSourceInfoImpl> rtVectorTileSourceInfoImplSP() const { return m_info; }

    QUrl url() const;
    QmlVectorTileStyle *defaultStyle() const;
    QUrl defaultStyleUrl() const;
    bool exportTilesAllowed() const;
    QmlEnvelope *fullExtent() const;
    QmlEnvelope *initialExtent() const;
    int maxExportTilesCount() const;
    double minScale() const;
    double maxScale() const;
    QString name() const;
    QmlPoint *origin() const;
    QmlSpatialReference *spatialReference() const;
    // Not const, unlike the other getters, because the returned property works on m_levels and
    // reading it may fill that list.
    QQmlListProperty<QmlLevelOfDetail> levelsOfDetail();
    QString version() const;

private:
    std::shared_ptr<QGVImpl::VectorTileSourceInfoImpl> m_info;
    // Backing store of levelsOfDetail. It has to be a member, since the QQmlListProperty keeps
    // only a pointer to it.
    QmlLevelOfDetail::List m_levels;
};
