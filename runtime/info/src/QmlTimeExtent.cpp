/*
 * Holds a start and an end time for QML, writable only while the object is being instantiated.
 * Both constructors make sure m_timeExtent is set, so the getters use it without a null check.
 * Each accepted write emits its own change signal, which is also relayed as objectChanged.
 */
#include "QmlTimeExtent.h"

#include "TimeExtentImpl.h"

QmlTimeExtent::QmlTimeExtent(QObject *parent)
    : QmlObject(parent)
    , m_timeExtent(std::make_shared<QGVImpl::TimeExtentImpl>())
{
    connectOwnSignals();
}

// A null argument is replaced by a default-built extent, which keeps m_timeExtent non-null.
QmlTimeExtent::QmlTimeExtent(const std::shared_ptr<QGVImpl::TimeExtentImpl> &timeExtent, QObject *parent)
    : QmlObject(parent)
    , m_timeExtent(timeExtent ? timeExtent : std::make_shared<QGVImpl::TimeExtentImpl>())
{
    connectOwnSignals();
    connectSignals();
}

QmlTimeExtent::~QmlTimeExtent() = default;

void QmlTimeExtent::connectOwnSignals()
{
    // Relays signal to signal, so a holder can watch objectChanged alone and still learn of either
    // time.
    connect(this, &QmlTimeExtent::startTimeChanged, this, &QmlObject::objectChanged);
    connect(this, &QmlTimeExtent::endTimeChanged, this, &QmlObject::objectChanged);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlTimeExtent::rtObjectImplSP() const
{
    return m_timeExtent;
}

QDateTime QmlTimeExtent::startTime() const
{
    return m_timeExtent->startTime();
}

void QmlTimeExtent::setStartTime(const QDateTime &startTime)
{
    // QDateTime compares moments, so 12:00 UTC and 14:00 at UTC+2 count as equal and the stored
    // value stays.
    if (!isInstantiating() || m_timeExtent->startTime() == startTime)
        return;
    m_timeExtent->setStartTime(startTime);
    emit startTimeChanged();
}

QDateTime QmlTimeExtent::endTime() const
{
    return m_timeExtent->endTime();
}

void QmlTimeExtent::setEndTime(const QDateTime &endTime)
{
    if (!isInstantiating() || m_timeExtent->endTime() == endTime)
        return;
    m_timeExtent->setEndTime(endTime);
    emit endTimeChanged();
}

QGVImpl::TimeExtentImpl *QmlTimeExtent::rtTimeExtentImpl()
{
    return m_timeExtent.get();
}

const QGVImpl::TimeExtentImpl *QmlTimeExtent::rtTimeExtentImpl() const
{
    return m_timeExtent.get();
}

std::shared_ptr<QGVImpl::TimeExtentImpl> QmlTimeExtent::rtTimeExtentImplSP()
{
    return m_timeExtent;
}

std::shared_ptr<QGVImpl::TimeExtentImpl> QmlTimeExtent::rtTimeExtentImplSP() const
{
    return m_timeExtent;
}
