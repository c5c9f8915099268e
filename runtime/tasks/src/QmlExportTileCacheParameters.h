/*
 * Declares the area, quality and levels of a tile cache export as QML properties. The values live
 * in a core object that several wrappers may share, and each wrapper emits its own signals. The
 * default property is the area, so a geometry declared inside the element in QML is assigned to
 * it.
 */
#pragma once

#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class ExportTileCacheParametersImpl;
} // namespace QGVImpl

class QmlGeometry;

// What an export or an estimate of a tile cache takes ("ExportTileCacheParameters").
class QmlExportTileCacheParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "areaOfInterest")

    Q_PROPERTY(
        QmlGeometry *areaOfInterest READ areaOfInterest WRITE setAreaOfInterest NOTIFY areaOfInterestChanged)
    Q_PROPERTY(double compressionQuality READ compressionQuality WRITE setCompressionQuality NOTIFY
            compressionQualityChanged)
    Q_PROPERTY(QList<int> levelIds READ levelIds WRITE setLevelIds NOTIFY levelIdsChanged)

public:
    Q_INVOKABLE explicit QmlExportTileCacheParameters(QObject *parent = nullptr);
    // Works on the given core object itself, so changes made here show in other wrappers of it.
    QmlExportTileCacheParameters(
        const std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> &impl, QObject *parent);
    ~QmlExportTileCacheParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Does not extend the core object's life; the shared version below does.
    QGVImpl::ExportTileCacheParametersImpl *rtExportTileCacheParametersImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> rtExportTileCacheParametersImplSP() const
    {
        return m_impl;
    }

    QmlGeometry *areaOfInterest() const;
    // Follows later changes of the geometry assigned last; no comparison with the current area.
    void setAreaOfInterest(QmlGeometry *areaOfInterest);
    double compressionQuality() const;
    // No range is checked here; the value goes to the core as given.
    void setCompressionQuality(double quality);
    QList<int> levelIds() const;
    void setLevelIds(const QList<int> &levelIds);

signals:
    // Also emitted without a call to the setter, when the watched geometry gets a new core
    // geometry.
    void areaOfInterestChanged();
    void compressionQualityChanged();
    void levelIdsChanged();

private:
    // Never null. The area watch holds it only weakly, so following a geometry does not keep the
    // parameters alive.
    std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> m_impl;
};
