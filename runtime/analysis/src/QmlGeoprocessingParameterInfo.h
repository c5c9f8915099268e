/*
 * Declares the read-only QML view of a parameter description. The properties are CONSTANT and the
 * class adds no signals, so QML is not told of later changes and the description should be
 * complete before it is shown.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class GeoprocessingParameterInfoImpl;
} // namespace QGVImpl

class QmlGeoprocessingParameter;

// The description of one parameter of a tool ("GeoprocessingParameterInfo"); made by the task only.
class QmlGeoprocessingParameterInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString category READ category CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QStringList choiceList READ choiceList CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterType dataType READ dataType CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterDirection direction READ direction CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(bool required READ isRequired CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool featuresRequireGeometry READ featuresRequireGeometry CONSTANT)
    Q_PROPERTY(QmlEnums::GeoprocessingParameterType multiValueDataType READ multiValueDataType CONSTANT)
    Q_PROPERTY(QmlGeoprocessingParameter *defaultParameter READ defaultParameter CONSTANT)

public:
    // Cannot be called from QML. The wrapper takes a share in the description, which therefore
    // lives at least as long as the wrapper does.
    QmlGeoprocessingParameterInfo(
        const std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl> &impl, QObject *parent);
    ~QmlGeoprocessingParameterInfo() override;

    // Gives an empty pointer when the wrapper was built without a description.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString category() const;
    QString description() const;
    QStringList choiceList() const;
    QmlEnums::GeoprocessingParameterType dataType() const;
    QmlEnums::GeoprocessingParameterDirection direction() const;
    QString displayName() const;
    // QML sees this as the property required, without the prefix.
    bool isRequired() const;
    QString name() const;
    bool featuresRequireGeometry() const;
    QmlEnums::GeoprocessingParameterType multiValueDataType() const;
    // A new wrapper of the default's kind on every read; null without a default.
    QmlGeoprocessingParameter *defaultParameter() const;

private:
    // May be empty, so a new getter has to check it as the present ones do. It is not replaced
    // after construction, which the CONSTANT properties rely on.
    std::shared_ptr<QGVImpl::GeoprocessingParameterInfoImpl> m_impl;
};
