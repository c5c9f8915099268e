/*
 * Declares the QML type of a 32-bit integer parameter, a thin typed layer over its base.
 */
#pragma once

#include "QmlGeoprocessingParameter.h"

namespace QGVImpl {
class GeoprocessingLongImpl;
} // namespace QGVImpl

class QmlGeoprocessingLong : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(qint32 value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingLong(QObject *parent = nullptr);
    QmlGeoprocessingLong(const std::shared_ptr<QGVImpl::GeoprocessingLongImpl> &impl, QObject *parent);
    ~QmlGeoprocessingLong() override;

    // Null when the core object is of another class; the pointer is borrowed, so use the shared
    // one below to keep the object alive.
    QGVImpl::GeoprocessingLongImpl *rtGeoprocessingLongImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingLongImpl> rtGeoprocessingLongImplSP() const;

    qint32 value() const;
    void setValue(qint32 value);

signals:
    void valueChanged();
};
