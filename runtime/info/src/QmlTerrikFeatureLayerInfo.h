#pragma once

#include "QmlObject.h"

#include <QStringList>

#include <memory>

namespace QGVImpl {
class TerrikFeatureLayerInfoImpl;
} // namespace QGVImpl

// The description of a service layer beyond its schema ("TerrikFeatureLayerInfo"). Least form: name,
// display field and capabilities.
class QmlTerrikFeatureLayerInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString serviceLayerName READ serviceLayerName CONSTANT)
    Q_PROPERTY(QString displayFieldName READ displayFieldName CONSTANT)
    Q_PROPERTY(QStringList capabilities READ capabilities CONSTANT)

public:
    QmlTerrikFeatureLayerInfo(
        const std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> &impl, QObject *parent);
    ~QmlTerrikFeatureLayerInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString serviceLayerName() const;
    QString displayFieldName() const;
    QStringList capabilities() const;

private:
    std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> m_impl;
};
