/*
 * Declares the QML view of a service's time settings: a shared ServiceTimeInfoImpl, getters over
 * it and a CONSTANT property for each getter. Three of the getters return pointers to other
 * wrappers, declared ahead by name only, so a caller that uses the results must include their
 * headers. timeExtent and defaultInterval carry REVISION 3, so QML sees them only where the type
 * is registered for that revision.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
class ServiceTimeInfoImpl;
class TimeExtentImpl;
class TimeReferenceImpl;
class TimeValueImpl;
} // namespace QGVImpl

// Pointers to these suffice here; the .cpp includes the full types, which building a wrapper
// requires.
class QmlTimeExtent;
class QmlTimeReference;
class QmlTimeValue;

// The time settings of a map service ("ServiceTimeInfo"), read-only.
class QmlServiceTimeInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(int defaultTimeInterval READ defaultTimeInterval CONSTANT)
    Q_PROPERTY(int defaultTimeWindow READ defaultTimeWindow CONSTANT)
    Q_PROPERTY(bool hasLiveData READ hasLiveData CONSTANT)
    Q_PROPERTY(QmlEnums::TimeUnit defaultTimeIntervalUnit READ defaultTimeIntervalUnit CONSTANT)
    Q_PROPERTY(QmlEnums::TimeRelation timeRelation READ timeRelation CONSTANT)
    Q_PROPERTY(QmlTimeReference *timeReference READ timeReference CONSTANT)
    Q_PROPERTY(QmlTimeExtent *timeExtent READ timeExtent CONSTANT REVISION 3)
    Q_PROPERTY(QmlTimeValue *defaultInterval READ defaultInterval CONSTANT REVISION 3)

public:
    QmlServiceTimeInfo(const std::shared_ptr<QGVImpl::ServiceTimeInfoImpl> &impl, QObject *parent);
    ~QmlServiceTimeInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ServiceTimeInfoImpl *rtServiceTimeInfoImpl() { return m_impl.get(); }
    const QGVImpl::ServiceTimeInfoImpl *rtServiceTimeInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::ServiceTimeInfoImpl> rtServiceTimeInfoImplSP() { return m_impl; }
    // The caller shares ownership, and gets a mutable impl even from a const wrapper.
    std::shared_ptr<QGVImpl::ServiceTimeInfoImpl> rtServiceTimeInfoImplSP() const { return m_impl; }

    // A plain int without a unit; defaultInterval() is a separate value, read as a QmlTimeValue
    // object.
    int defaultTimeInterval() const;
    int defaultTimeWindow() const;
    bool hasLiveData() const;
    QmlEnums::TimeUnit defaultTimeIntervalUnit() const;
    QmlEnums::TimeRelation timeRelation() const;
    QmlTimeReference *timeReference() const;
    QmlTimeExtent *timeExtent() const;
    QmlTimeValue *defaultInterval() const;

private:
    std::shared_ptr<QGVImpl::ServiceTimeInfoImpl> m_impl;
};
