/*
 * Passes the export settings through to a shared core parameters object. The quality and the level
 * list are stored and announced only on a change, while the area is handled by
 * QmlAreaOfInterest::assign(), which also watches the assigned geometry. A change of area is
 * therefore announced from two places: the setter, and the watch when the geometry later gets a
 * new core geometry.
 */
#include "QmlExportTileCacheParameters.h"

#include "ExportTileCacheTaskImpl.h"
#include "GeometryImpl.h"
#include "QmlAreaOfInterest.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"

#include <cmath>

QmlExportTileCacheParameters::QmlExportTileCacheParameters(QObject *parent)
    : QmlExportTileCacheParameters(std::make_shared<QGVImpl::ExportTileCacheParametersImpl>(), parent)
{ }

// Null is replaced by new parameters, so the other methods use m_impl without a check.
QmlExportTileCacheParameters::QmlExportTileCacheParameters(
    const std::shared_ptr<QGVImpl::ExportTileCacheParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ExportTileCacheParametersImpl>())
{
    connectSignals();
}

QmlExportTileCacheParameters::~QmlExportTileCacheParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlExportTileCacheParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlGeometry *QmlExportTileCacheParameters::areaOfInterest() const
{
    return javaScriptOwned(QmlGeometryFactory::create(m_impl->areaOfInterest()));
}

void QmlExportTileCacheParameters::setAreaOfInterest(QmlGeometry *areaOfInterest)
{
    // The callback is stored and runs later, so it holds a guarded pointer that turns null when
    // this wrapper is destroyed.
    QPointer<QmlExportTileCacheParameters> self(this);
    QmlAreaOfInterest::assign(this, m_impl, areaOfInterest, [self]() {
        if (self)
            emit self->areaOfInterestChanged();
    });
    // assign() runs the callback only for later changes of the geometry, so the assignment itself
    // is announced here, also when null clears the area.
    emit areaOfInterestChanged();
}

double QmlExportTileCacheParameters::compressionQuality() const
{
    return m_impl->compressionQuality();
}

void QmlExportTileCacheParameters::setCompressionQuality(double quality)
{
    const double current = m_impl->compressionQuality();
    // NaN on either side never equals.
    if (!std::isnan(quality) && !std::isnan(current) && quality == current)
        return;
    // Reached for NaN as well: setting NaN over NaN stores and emits each time.
    m_impl->setCompressionQuality(quality);
    emit compressionQualityChanged();
}

QList<int> QmlExportTileCacheParameters::levelIds() const
{
    return m_impl->levelIds();
}

void QmlExportTileCacheParameters::setLevelIds(const QList<int> &levelIds)
{
    // The comparison covers order and repeats: {1, 2} over {2, 1} counts as a change, {1, 2} over
    // {1, 2} does not.
    if (levelIds == m_impl->levelIds())
        return;
    m_impl->setLevelIds(levelIds);
    emit levelIdsChanged();
}
