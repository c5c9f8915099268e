/*
 * Declares the read-only QML view of a locator's description, whose properties are all constant
 * and so carry no change signals. Scalar getters are const and go straight to the core object. The
 * attribute list getters are not const, because they may fill the cached lists on which the
 * returned QML lists rest.
 */
#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QVariantMap>

#include <memory>

namespace QGVImpl {
// Names alone are enough for these classes here, since the header uses them only through pointers
// and shared pointers.
class LocatorAttributeImpl;
class LocatorInfoImpl;
} // namespace QGVImpl

class QmlLocatorAttribute;
class QmlSpatialReference;

// What a loaded locator says of itself ("LocatorInfo"); made by the locator task only. The attribute lists
// are read from the core once they are not empty and give a new LocatorAttribute on every element read.
class QmlLocatorInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlLocatorAttribute> searchAttributes READ searchAttributes CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlLocatorAttribute> resultAttributes READ resultAttributes CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlLocatorAttribute> intersectionResultAttributes READ
            intersectionResultAttributes CONSTANT)
    Q_PROPERTY(QVariantMap properties READ properties CONSTANT)
    Q_PROPERTY(bool supportsAddresses READ isSupportsAddresses CONSTANT)
    Q_PROPERTY(bool supportsPoi READ isSupportsPoi CONSTANT)
    Q_PROPERTY(bool supportsSuggestions READ isSupportsSuggestions CONSTANT)
    Q_PROPERTY(bool supportsIntersections READ isSupportsIntersections CONSTANT)

public:
    // Shares ownership of info, which may be null; the getters then return their defaults.
    QmlLocatorInfo(const std::shared_ptr<QGVImpl::LocatorInfoImpl> &info, QObject *parent);
    ~QmlLocatorInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString name() const;
    QString description() const;
    QString version() const;
    QmlSpatialReference *spatialReference() const;
    QQmlListProperty<QmlLocatorAttribute> searchAttributes();
    QQmlListProperty<QmlLocatorAttribute> resultAttributes();
    QQmlListProperty<QmlLocatorAttribute> intersectionResultAttributes();
    QVariantMap properties() const;
    bool isSupportsAddresses() const;
    bool isSupportsPoi() const;
    bool isSupportsSuggestions() const;
    bool isSupportsIntersections() const;

private:
    using Attributes = QList<std::shared_ptr<QGVImpl::LocatorAttributeImpl>>;
    // Fills cache from current only while cache is empty, then returns a list over cache; each
    // caller passes its own member.
    QQmlListProperty<QmlLocatorAttribute> attributeList(Attributes *cache, const Attributes &current);

    std::shared_ptr<QGVImpl::LocatorInfoImpl> m_info;
    // These three lists must stay in place while QML holds a list made from them, as it refers to
    // them by address.
    Attributes m_resultAttributes;
    Attributes m_intersectionResultAttributes;
    Attributes m_searchAttributes;
};
