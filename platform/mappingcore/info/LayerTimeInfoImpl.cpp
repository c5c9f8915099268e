/*
 * Converts the time settings of a layer between JSON and fields. Names, flags and numbers are read
 * directly, while the reference, extent and interval become shared objects that may be null.
 * Writing begins with the members left over from reading, always adds the plain values, and adds
 * the three objects only where they exist.
 */
#include "LayerTimeInfoImpl.h"

#include "DescriptionJson.h"
#include "TimeExtentImpl.h"
#include "TimeReferenceImpl.h"
#include "TimeValueImpl.h"

namespace QGVImpl {

LayerTimeInfoImpl::LayerTimeInfoImpl() = default;

LayerTimeInfoImpl::~LayerTimeInfoImpl() = default;

std::shared_ptr<LayerTimeInfoImpl> LayerTimeInfoImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<LayerTimeInfoImpl>(json);
}

std::shared_ptr<LayerTimeInfoImpl> LayerTimeInfoImpl::fromJsonObject(const QJsonObject &source)
{
    using namespace DescriptionJson;
    QJsonObject object = source;
    auto info = std::make_shared<LayerTimeInfoImpl>();
    info->m_endTimeField = takeString(object, QStringLiteral("endTimeField"));
    info->m_hasLiveData = takeBool(object, QStringLiteral("hasLiveData"));
    info->m_startTimeField = takeString(object, QStringLiteral("startTimeField"));
    info->m_timeInterval = takeInt64(object, QStringLiteral("timeInterval"), 0);
    // Taken out whatever its type: only an object sets m_timeReference, and any other value is
    // neither used nor left in the remainder.
    const QJsonValue reference = object.take(QStringLiteral("timeReference"));
    if (reference.isObject())
        info->m_timeReference = TimeReferenceImpl::fromJsonObject(reference.toObject());
    // The enum is carried in JSON as its number; a missing unit is cast from -1 and written again
    // as "timeUnit": -1.
    info->m_timeUnit
        = static_cast<Qelvo::TerrikRuntime::TimeUnit>(takeInt(object, QStringLiteral("timeUnit"), -1));
    info->m_trackIdField = takeString(object, QStringLiteral("trackIdField"));
    info->m_timeExtent = takeTimeExtent(object, QStringLiteral("timeExtent"));
    // Separate from "timeInterval" above: this one is an object with its own unit, and neither is
    // worked out from the other.
    info->m_interval = takeTimeValue(object, QStringLiteral("interval"));
    info->m_unknownJson = object;
    return info;
}

QString LayerTimeInfoImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject LayerTimeInfoImpl::toJsonObject() const
{
    using namespace DescriptionJson;
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("endTimeField"), m_endTimeField);
    object.insert(QStringLiteral("hasLiveData"), m_hasLiveData);
    object.insert(QStringLiteral("startTimeField"), m_startTimeField);
    object.insert(QStringLiteral("timeInterval"), int64Json(m_timeInterval));
    // A null reference leaves the key out instead of writing a JSON null; the extent and interval
    // below follow the same rule.
    if (m_timeReference)
        object.insert(QStringLiteral("timeReference"), m_timeReference->toJsonObject());
    object.insert(QStringLiteral("timeUnit"), static_cast<int>(m_timeUnit));
    object.insert(QStringLiteral("trackIdField"), m_trackIdField);
    if (m_timeExtent)
        object.insert(QStringLiteral("timeExtent"), timeExtentJson(m_timeExtent));
    if (m_interval)
        object.insert(QStringLiteral("interval"), timeValueJson(m_interval));
    return object;
}

} // namespace QGVImpl
