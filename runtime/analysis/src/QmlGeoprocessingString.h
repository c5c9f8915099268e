/*
 * Declares the QML type of a string parameter, which adds one writable property, value, to the
 * general parameter base.
 */
#pragma once

#include "QmlGeoprocessingParameter.h"

namespace QGVImpl {
class GeoprocessingStringImpl;
} // namespace QGVImpl

class QmlGeoprocessingString : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingString(QObject *parent = nullptr);
    // Wraps a parameter that already exists and shares its ownership, whereas the constructor
    // above makes a new one.
    QmlGeoprocessingString(const std::shared_ptr<QGVImpl::GeoprocessingStringImpl> &impl, QObject *parent);
    ~QmlGeoprocessingString() override;

    QGVImpl::GeoprocessingStringImpl *rtGeoprocessingStringImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingStringImpl> rtGeoprocessingStringImplSP() const;

    QString value() const;
    void setValue(const QString &value);

signals:
    void valueChanged();
};
