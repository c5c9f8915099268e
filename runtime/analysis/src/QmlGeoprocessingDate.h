/*
 * Declares the QML face of a date and time parameter; reads and writes pass through to the shared
 * core object.
 */
#pragma once

#include "QmlGeoprocessingParameter.h"

#include <QDateTime>

namespace QGVImpl {
class GeoprocessingDateImpl;
} // namespace QGVImpl

class QmlGeoprocessingDate : public QmlGeoprocessingParameter
{
    Q_OBJECT

    Q_PROPERTY(QDateTime value READ value WRITE setValue NOTIFY valueChanged)

public:
    Q_INVOKABLE explicit QmlGeoprocessingDate(QObject *parent = nullptr);
    QmlGeoprocessingDate(const std::shared_ptr<QGVImpl::GeoprocessingDateImpl> &impl, QObject *parent);
    ~QmlGeoprocessingDate() override;

    // The raw pointer is for use within a call; code that keeps the implementation should take the
    // shared pointer below.
    QGVImpl::GeoprocessingDateImpl *rtGeoprocessingDateImpl() const;
    std::shared_ptr<QGVImpl::GeoprocessingDateImpl> rtGeoprocessingDateImplSP() const;

    QDateTime value() const;
    void setValue(const QDateTime &value);

signals:
    void valueChanged();
};
