/*
 * Declares a read-only QML view of one locator attribute, with constant properties and no setters
 * or signals of its own.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class LocatorAttributeImpl;
} // namespace QGVImpl

// One attribute a locator takes or gives ("LocatorAttribute"); made by the locator task only.
class QmlLocatorAttribute : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString displayName READ displayName CONSTANT)
    Q_PROPERTY(QmlEnums::LocatorAttributeType type READ type CONSTANT)
    Q_PROPERTY(bool required READ isRequired CONSTANT)

public:
    QmlLocatorAttribute(const std::shared_ptr<QGVImpl::LocatorAttributeImpl> &attribute, QObject *parent);
    ~QmlLocatorAttribute() override;

    // Returns the attribute as its base type, sharing ownership with the caller.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    QString name() const;
    QString displayName() const;
    QmlEnums::LocatorAttributeType type() const;
    bool isRequired() const;

private:
    // Set once by the constructor; the getters accept null here.
    std::shared_ptr<QGVImpl::LocatorAttributeImpl> m_attribute;
};
