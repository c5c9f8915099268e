/*
 * Declares the QML face of a floating-point parameter whose number is held by the core object, not
 * by the wrapper.
 */
#pragma once

#include "QmlGeoprocessingParameter.h"

namespace QGVImpl {
class GeoprocessingDoubleImpl;
} // namespace QGVImpl

class QmlGeoprocessingDouble : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingDouble(QObject *parent = nullptr);
    // The implementation is shared with the caller, so a value set here is seen there as well.
    QmlGeoprocessingDouble(const std::shared_ptr<QGVImpl::GeoprocessingDoubleImpl> &impl, QObject *parent);
    ~QmlGeoprocessingDouble() override;

    QGVImpl::GeoprocessingDoubleImpl *rtGeoprocessingDoubleImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingDoubleImpl> rtGeoprocessingDoubleImplSP() const;

    double value() const;
    void setValue(double value);

signals:
    void valueChanged();
};
