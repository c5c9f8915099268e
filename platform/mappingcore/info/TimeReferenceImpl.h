#pragma once

#include "ObjectImpl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace QGVImpl {

// The time zone of time data. JSON: "timeZone", "respectsDaylightSavings"; other members are kept.
class TimeReferenceImpl : public ObjectImpl
{
    Q_OBJECT

public:
    TimeReferenceImpl();
    ~TimeReferenceImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<TimeReferenceImpl> fromJson(const QString &json);
    static std::shared_ptr<TimeReferenceImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    bool respectsDaylightSavings() const { return m_respectsDaylightSavings; }
    void setRespectsDaylightSavings(bool value) { m_respectsDaylightSavings = value; }
    QString timeZone() const { return m_timeZone; }
    void setTimeZone(const QString &value) { m_timeZone = value; }

private:
    bool m_respectsDaylightSavings = false;
    QString m_timeZone;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::TimeReferenceImpl>)
