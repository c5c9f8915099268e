/*
 * Declares a read-only QML view of a time zone setting, with both properties CONSTANT and answered
 * from one shared implementation object.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class TimeReferenceImpl;
} // namespace QGVImpl

// The time zone of time data ("TimeReference"), read-only.
class QmlTimeReference : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(bool respectsDaylightSavings READ respectsDaylightSavings CONSTANT)
    Q_PROPERTY(QString timeZone READ timeZone CONSTANT)

public:
    // Takes a share in impl, which must be non-null.
    QmlTimeReference(const std::shared_ptr<QGVImpl::TimeReferenceImpl> &impl, QObject *parent);
    ~QmlTimeReference() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Borrowed, so it is valid only while a shared owner remains.
    QGVImpl::TimeReferenceImpl *rtTimeReferenceImpl() { return m_impl.get(); }
    const QGVImpl::TimeReferenceImpl *rtTimeReferenceImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::TimeReferenceImpl> rtTimeReferenceImplSP() { return m_impl; }
    // The const wrapper still gives out a mutable implementation.
    std::shared_ptr<QGVImpl::TimeReferenceImpl> rtTimeReferenceImplSP() const { return m_impl; }

    bool respectsDaylightSavings() const;
    QString timeZone() const;

private:
    std::shared_ptr<QGVImpl::TimeReferenceImpl> m_impl;
};
