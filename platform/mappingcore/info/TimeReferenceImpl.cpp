/*
 * Converts a time reference to and from JSON. Reading works through a copy of the source and keeps
 * what remains of it; writing starts from that remainder and adds the two known members.
 */
#include "TimeReferenceImpl.h"

#include "DescriptionJson.h"

namespace QGVImpl {

TimeReferenceImpl::TimeReferenceImpl() = default;

TimeReferenceImpl::~TimeReferenceImpl() = default;

std::shared_ptr<TimeReferenceImpl> TimeReferenceImpl::fromJson(const QString &json)
{
    return DescriptionJson::fromText<TimeReferenceImpl>(json);
}

std::shared_ptr<TimeReferenceImpl> TimeReferenceImpl::fromJsonObject(const QJsonObject &source)
{
    // The take helpers get this copy, so the caller's object stays unchanged.
    QJsonObject object = source;
    auto info = std::make_shared<TimeReferenceImpl>();
    info->m_respectsDaylightSavings
        = DescriptionJson::takeBool(object, QStringLiteral("respectsDaylightSavings"));
    info->m_timeZone = DescriptionJson::takeString(object, QStringLiteral("timeZone"));
    info->m_unknownJson = object;
    return info;
}

QString TimeReferenceImpl::toJson() const
{
    return DescriptionJson::toText(*this);
}

QJsonObject TimeReferenceImpl::toJsonObject() const
{
    // The known members go in last, so they replace any kept member of the same name.
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("respectsDaylightSavings"), m_respectsDaylightSavings);
    object.insert(QStringLiteral("timeZone"), m_timeZone);
    return object;
}

} // namespace QGVImpl
