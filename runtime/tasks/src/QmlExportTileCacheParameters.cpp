#include "QmlExportTileCacheParameters.h"

#include "ExportTileCacheTaskImpl.h"
#include "GeometryImpl.h"
#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPropertyConnection.h"

#include <cmath>

QmlExportTileCacheParameters::QmlExportTileCacheParameters(QObject *parent)
    : QmlExportTileCacheParameters(std::make_shared<QGVImpl::ExportTileCacheParametersImpl>(), parent)
{ }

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
    // The parameters follow only the geometry assigned last.
    QmlPropertyConnection::drop(m_impl.get(), "areaOfInterest");
    if (areaOfInterest) {
        std::weak_ptr<QGVImpl::ExportTileCacheParametersImpl> weak = m_impl;
        QPointer<QmlGeometry> geometry(areaOfInterest);
        QPointer<QmlExportTileCacheParameters> self(this);
        // The wrapper is the context: the watch ends with it, as a later wrapper sets its own.
        const QMetaObject::Connection watch
            = connect(areaOfInterest, &QmlObject::objectChanged, this, [weak, geometry, self]() {
                  const auto impl = weak.lock();
                  if (!impl || !geometry)
                      return;
                  impl->setAreaOfInterest(geometry->rtGeometryImplSP());
                  if (self)
                      emit self->areaOfInterestChanged();
              });
        QmlPropertyConnection::keep(m_impl.get(), "areaOfInterest", watch);
        m_impl->setAreaOfInterest(areaOfInterest->rtGeometryImplSP());
    } else {
        m_impl->setAreaOfInterest(nullptr);
    }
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
    m_impl->setCompressionQuality(quality);
    emit compressionQualityChanged();
}

QList<int> QmlExportTileCacheParameters::levelIds() const
{
    return m_impl->levelIds();
}

void QmlExportTileCacheParameters::setLevelIds(const QList<int> &levelIds)
{
    if (levelIds == m_impl->levelIds())
        return;
    m_impl->setLevelIds(levelIds);
    emit levelIdsChanged();
}
