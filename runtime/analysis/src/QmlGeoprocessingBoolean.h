/*
 * Declares the QML face of a boolean geoprocessing parameter, which keeps no data of its own and
 * signals when a setter call changes the value.
 */
#pragma once

#include "QmlGeoprocessingParameter.h"

namespace QGVImpl {
class GeoprocessingBooleanImpl;
} // namespace QGVImpl

class QmlGeoprocessingBoolean : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingBoolean(QObject *parent = nullptr);
    // Wraps an existing implementation, where the constructor above makes a fresh one.
    QmlGeoprocessingBoolean(const std::shared_ptr<QGVImpl::GeoprocessingBooleanImpl> &impl, QObject *parent);
    ~QmlGeoprocessingBoolean() override;

    QGVImpl::GeoprocessingBooleanImpl *rtGeoprocessingBooleanImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingBooleanImpl> rtGeoprocessingBooleanImplSP() const;

    bool value() const;
    void setValue(bool value);

signals:
    void valueChanged();
};
