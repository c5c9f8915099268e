/*
 * Declares the QML type of the settings for one job run. It can be created in QML or made over a
 * core object that already exists, such as a job's own parameters. The state is in the core object
 * either way, but signals come only from the wrapper whose setter was called.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QVariantMap>
#include <memory>

namespace QGVImpl {
class GeoprocessingParametersImpl;
} // namespace QGVImpl

class QmlSpatialReference;

// What a job runs with ("GeoprocessingParameters"): the execution type, the inputs by parameter name,
// the spatial references and whether geometries keep Z and M.
class QmlGeoprocessingParameters : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlEnums::GeoprocessingExecutionType executionType READ executionType WRITE setExecutionType
            NOTIFY executionTypeChanged)
    Q_PROPERTY(QVariantMap inputs READ inputs WRITE setInputs NOTIFY inputsChanged)
    Q_PROPERTY(QmlSpatialReference *outputSpatialReference READ outputSpatialReference WRITE
            setOutputSpatialReference NOTIFY outputSpatialReferenceChanged)
    Q_PROPERTY(QmlSpatialReference *processSpatialReference READ processSpatialReference WRITE
            setProcessSpatialReference NOTIFY processSpatialReferenceChanged)
    Q_PROPERTY(bool returnM READ returnM WRITE setReturnM NOTIFY returnMChanged)
    Q_PROPERTY(bool returnZ READ returnZ WRITE setReturnZ NOTIFY returnZChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingParameters(QObject *parent = nullptr);
    QmlGeoprocessingParameters(
        const std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> &impl, QObject *parent);
    ~QmlGeoprocessingParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Hands out the live core object and not a copy, so setters called on this wrapper later also
    // change what the caller holds.
    std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> rtGeoprocessingParametersImplSP() const
    {
        return m_impl;
    }

    QmlEnums::GeoprocessingExecutionType executionType() const;
    void setExecutionType(QmlEnums::GeoprocessingExecutionType type);
    // New wrappers on every read.
    QVariantMap inputs() const;
    // Only geoprocessing parameter objects are kept; the map replaces every input.
    void setInputs(const QVariantMap &inputs);
    QmlSpatialReference *outputSpatialReference() const;
    // Emits its signal on every call, also for the reference already set, so a handler of that
    // signal must not assign the property again unconditionally. The same holds for
    // setProcessSpatialReference() and setInputs().
    void setOutputSpatialReference(QmlSpatialReference *spatialReference);
    QmlSpatialReference *processSpatialReference() const;
    void setProcessSpatialReference(QmlSpatialReference *spatialReference);
    bool returnM() const;
    void setReturnM(bool returnM);
    bool returnZ() const;
    void setReturnZ(bool returnZ);

signals:
    void executionTypeChanged();
    void inputsChanged();
    void outputSpatialReferenceChanged();
    void processSpatialReferenceChanged();
    void returnMChanged();
    void returnZChanged();

private:
    // Set once in the constructor and used by the getters and setters without a null check, so the
    // constructor must be given an object.
    std::shared_ptr<QGVImpl::GeoprocessingParametersImpl> m_impl;
};
