#pragma once

#include "QmlObject.h"

#include <QVariantList>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
class LocatorInfoImpl;
} // namespace QGVImpl

class QmlSpatialReference;

// What a loaded locator says of itself ("LocatorInfo"); made by the locator task only. The attribute lists
// hold new LocatorAttribute objects on every read.
class QmlLocatorInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QVariantList searchAttributes READ searchAttributes CONSTANT)
    Q_PROPERTY(QVariantList resultAttributes READ resultAttributes CONSTANT)
    Q_PROPERTY(QVariantList intersectionResultAttributes READ intersectionResultAttributes CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(bool supportsAddresses READ isSupportsAddresses CONSTANT)
    Q_PROPERTY(bool supportsPoi READ isSupportsPoi CONSTANT)
    Q_PROPERTY(bool supportsSuggestions READ isSupportsSuggestions CONSTANT)
    Q_PROPERTY(bool supportsIntersections READ isSupportsIntersections CONSTANT)

public:
    QmlLocatorInfo(const std::shared_ptr<QGVImpl::LocatorInfoImpl> &info, QObject *parent);
    ~QmlLocatorInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString name() const;
    QString description() const;
    QString version() const;
    QmlSpatialReference *spatialReference() const;
    QVariantList searchAttributes() const;
    QVariantList resultAttributes() const;
    QVariantList intersectionResultAttributes() const;
    QVariantMap properties() const;
    bool isSupportsAddresses() const;
    bool isSupportsPoi() const;
    bool isSupportsSuggestions() const;
    bool isSupportsIntersections() const;

private:
    std::shared_ptr<QGVImpl::LocatorInfoImpl> m_info;
};
