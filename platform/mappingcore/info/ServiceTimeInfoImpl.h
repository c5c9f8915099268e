#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QJsonObject>
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class TimeExtentImpl;
class TimeReferenceImpl;
class TimeValueImpl;

// The time settings of a map service. timeRelation is numbered as the wrappers' TimeRelation.
// JSON: members named after the getters; "defaultTimeIntervalUnit" and "timeRelation" by number (-1 when
// missing); "timeReference" TimeReferenceImpl's form; "timeExtent" {"startTime", "endTime"} in ms since
// the epoch; "defaultInterval" {"duration", "unit"}. Other members are kept.
class ServiceTimeInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ServiceTimeInfoImpl();
    ~ServiceTimeInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<ServiceTimeInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<ServiceTimeInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    int defaultTimeInterval() const { return m_defaultTimeInterval; }
    int defaultTimeWindow() const { return m_defaultTimeWindow; }
    bool hasLiveData() const { return m_hasLiveData; }
    Qelvo::TerrikRuntime::TimeUnit defaultTimeIntervalUnit() const { return m_defaultTimeIntervalUnit; }
    int timeRelation() const { return m_timeRelation; }
    std::shared_ptr<TimeReferenceImpl> timeReference() const { return m_timeReference; }
    std::shared_ptr<TimeExtentImpl> timeExtent() const { return m_timeExtent; }
    std::shared_ptr<TimeValueImpl> defaultInterval() const { return m_defaultInterval; }

private:
    int m_defaultTimeInterval = 0;
    int m_defaultTimeWindow = 0;
    bool m_hasLiveData = false;
    Qelvo::TerrikRuntime::TimeUnit m_defaultTimeIntervalUnit
        = Qelvo::TerrikRuntime::TimeUnit::TimeUnitUnknown;
    int m_timeRelation = -1;
    std::shared_ptr<TimeReferenceImpl> m_timeReference;
    std::shared_ptr<TimeExtentImpl> m_timeExtent;
    std::shared_ptr<TimeValueImpl> m_defaultInterval;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl
