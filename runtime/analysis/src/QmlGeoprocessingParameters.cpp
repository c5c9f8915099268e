/*
 * Gives QML access to the settings of a geoprocessing job, all kept in one shared core object. The
 * execution type and the two flags are compared first and stay silent when nothing changes, while
 * inputs and spatial references are written and announced on each call. Inputs are converted on
 * the way: reading wraps the core parameters, and writing takes the core objects out of their
 * wrappers.
 */
#include "QmlGeoprocessingParameters.h"

#include "GeoprocessingParameterImpl.h"
#include "GeoprocessingTaskImpl.h"
#include "QmlGeoprocessingParameterFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlSpatialReference.h"

// Delegating with a new core object means that parameters created in QML have one from the start.
QmlGeoprocessingParameters::QmlGeoprocessingParameters(QObject *parent)
    : QmlGeoprocessingParameters(std::make_shared<QGVImpl::GeoprocessingParametersImpl>(), parent)
{ }

QmlGeoprocessingParameters::QmlGeoprocessingParameters(
    const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlGeoprocessingParameters::~QmlGeoprocessingParameters() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlGeoprocessingParameters::rtObjectImplSP() const
{
    return m_impl;
}

QmlEnums::GeoprocessingExecutionType QmlGeoprocessingParameters::executionType() const
{
    return static_cast<QmlEnums::GeoprocessingExecutionType>(m_impl->executionType());
}

void QmlGeoprocessingParameters::setExecutionType(QmlEnums::GeoprocessingExecutionType type)
{
    if (m_impl->executionType() == int(type))
        return;
    m_impl->setExecutionType(int(type));
    emit executionTypeChanged();
}

QVariantMap QmlGeoprocessingParameters::inputs() const
{
    // The map is built for this call, so an entry added to it counts only after setInputs() is
    // called with the changed map.
    return QmlGeoprocessingParameterFactory::createMap(m_impl->inputs());
}

void QmlGeoprocessingParameters::setInputs(const QVariantMap &inputs)
{
    // Starting from an empty map drops the names that are not given again: with A and B set,
    // writing a map with only B leaves only B.
    QGVImpl::GeoprocessingParameterMap map;
    for (auto it = inputs.cbegin(); it != inputs.cend(); ++it) {
        // A number or text converts to a null object here and is left out.
        if (auto *parameter = qvariant_cast<QmlGeoprocessingParameter *>(it.value()))
            map.insert(it.key(), parameter->rtGeoprocessingParameterImplSP());
    }
    // The map holds core objects and not wrappers, so the inputs do not depend on the JavaScript
    // objects staying alive.
    m_impl->setInputs(map);
    emit inputsChanged();
}

QmlSpatialReference *QmlGeoprocessingParameters::outputSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->outputSpatialReference());
}

void QmlGeoprocessingParameters::setOutputSpatialReference(QmlSpatialReference *spatialReference)
{
    // Null is passed on as an empty pointer, so a reference set earlier can be taken back.
    m_impl->setOutputSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit outputSpatialReferenceChanged();
}

QmlSpatialReference *QmlGeoprocessingParameters::processSpatialReference() const
{
    return javaScriptOwned<QmlSpatialReference>(m_impl->processSpatialReference());
}

void QmlGeoprocessingParameters::setProcessSpatialReference(QmlSpatialReference *spatialReference)
{
    m_impl->setProcessSpatialReference(
        spatialReference ? spatialReference->rtSpatialReferenceImplSP() : nullptr);
    emit processSpatialReferenceChanged();
}

bool QmlGeoprocessingParameters::returnM() const
{
    return m_impl->isReturnM();
}

void QmlGeoprocessingParameters::setReturnM(bool returnM)
{
    if (m_impl->isReturnM() == returnM)
        return;
    m_impl->setReturnM(returnM);
    emit returnMChanged();
}

bool QmlGeoprocessingParameters::returnZ() const
{
    return m_impl->isReturnZ();
}

void QmlGeoprocessingParameters::setReturnZ(bool returnZ)
{
    if (m_impl->isReturnZ() == returnZ)
        return;
    m_impl->setReturnZ(returnZ);
    emit returnZChanged();
}
