/*
 * Reads the time settings of a map service from JSON and writes them back together with the
 * members it does not know. Reading takes the known members out of a copy of the source, and what
 * is left becomes m_unknownJson; writing starts from that remainder and puts the known members on
 * top. Both directions must therefore use the same member names.
 */
#include "ServiceTimeInfoImpl.h"

#include "DescriptionJson.h"
#include "TimeExtentImpl.h"
#include "TimeReferenceImpl.h"
#include "TimeValueImpl.h"

namespace QGVImpl {

ServiceTimeInfoImpl::ServiceTimeInfoImpl() = default;

ServiceTimeInfoImpl::~ServiceTimeInfoImpl() = default;

std::shared_ptr<ServiceTimeInfoImpl> ServiceTimeInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<ServiceTimeInfoImpl>(json);
}

std::shared_ptr<ServiceTimeInfoImpl> ServiceTimeInfoImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<ServiceTimeInfoImpl>();
    info->m_defaultTimeInterval = takeInt(object, QStringLiteral("defaultTimeInterval"), 0);
    info->m_defaultTimeWindow = takeInt(object, QStringLiteral("defaultTimeWindow"), 0);
    info->m_hasLiveData = takeBool(object, QStringLiteral("hasLiveData"));
    // The number is cast without a range check, so the enum can hold a value it has no name for.
    info->m_defaultTimeIntervalUnit = static_cast<Qelvo::TerrikRuntime::TimeUnit>(
        takeInt(object, QStringLiteral("defaultTimeIntervalUnit"), -1));
    info->m_timeRelation = takeInt(object, QStringLiteral("timeRelation"), -1);
    // take() removes the member whatever its type, so a timeReference that is not an object is
    // dropped and does not reach m_unknownJson either.
    const QJsonValue reference = object.take(QStringLiteral("timeReference"));
    if (reference.isObject())
        info->m_timeReference = TimeReferenceImpl::fromJsonObject(reference.toObject());
    info->m_timeExtent = takeTimeExtent(object, QStringLiteral("timeExtent"));
    info->m_defaultInterval = takeTimeValue(object, QStringLiteral("defaultInterval"));
    // Has to follow the last take, or a known member would be stored as unknown too.
    info->m_unknownJson = object;
    return info;
}

QString ServiceTimeInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject ServiceTimeInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("defaultTimeInterval"), m_defaultTimeInterval);
    object.insert(QStringLiteral("defaultTimeWindow"), m_defaultTimeWindow);
    object.insert(QStringLiteral("hasLiveData"), m_hasLiveData);
    object.insert(QStringLiteral("defaultTimeIntervalUnit"), static_cast<int>(m_defaultTimeIntervalUnit));
    object.insert(QStringLiteral("timeRelation"), m_timeRelation);
    // Optional parts are written only when set, plain values every time: {"hasLiveData": true}
    // comes back with defaultTimeInterval 0 and timeRelation -1 as well.
    if (m_timeReference)
        object.insert(QStringLiteral("timeReference"), m_timeReference->toJsonObject());
    if (m_timeExtent)
        object.insert(QStringLiteral("timeExtent"), timeExtentJson(m_timeExtent));
    if (m_defaultInterval)
        object.insert(QStringLiteral("defaultInterval"), timeValueJson(m_defaultInterval));
    return object;
}

} // namespace QGVImpl
