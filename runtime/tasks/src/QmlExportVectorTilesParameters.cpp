/*
 * Holds the area and level limit of a vector tile export in a core object and tells QML when they
 * change. Getters read straight from the core object, so no second copy can drift from it.
 */
#include "QmlExportVectorTilesParameters.h"

#include "ExportVectorTilesTaskImpl.h"
#include "GeometryImpl.h"
#include "QmlAreaOfInterest.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"

QmlExportVectorTilesParameters::QmlExportVectorTilesParameters(QObject *parent)
    : QmlExportVectorTilesParameters(std::make_shared<QGVImpl::ExportVectorTilesParametersImpl>(), parent)
{ }

// Null is replaced by new parameters, so m_impl can be used without a check.
QmlExportVectorTilesParameters::QmlExportVectorTilesParameters(
    const std::shared_ptr<QGVImpl::ExportVectorTilesParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl ? impl : std::make_shared<QGVImpl::ExportVectorTilesParametersImpl>())
{
    connectSignals();
}

QmlExportVectorTilesParameters::~QmlExportVectorTilesParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlExportVectorTilesParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlGeometry *QmlExportVectorTilesParameters::areaOfInterest() const
{
    return javaScriptOwned(QmlGeometryFactory::create(m_impl->areaOfInterest()));
}

void QmlExportVectorTilesParameters::setAreaOfInterest(QmlGeometry *areaOfInterest)
{
    // The callback may run long after this call, when these parameters may be gone; the QPointer
    // is then null and nothing is emitted.
    QPointer<QmlExportVectorTilesParameters> self(this);
    QmlAreaOfInterest::assign(this, m_impl, areaOfInterest, [self]() {
        if (self)
            emit self->areaOfInterestChanged();
    });
    emit areaOfInterestChanged();
}

int QmlExportVectorTilesParameters::maxLevel() const
{
    return m_impl->maxLevel();
}

void QmlExportVectorTilesParameters::setMaxLevel(int maxLevel)
{
    // Setting 12 when the level is already 12 emits nothing, which keeps bindings from running
    // again without need.
    if (maxLevel == m_impl->maxLevel())
        return;
    m_impl->setMaxLevel(maxLevel);
    emit maxLevelChanged();
}
