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

// The time settings of a layer or an image service. JSON: members named after the getters; "timeInterval"
// 64-bit; "timeUnit" by number (-1 when missing); "timeReference" TimeReferenceImpl's form; "timeExtent"
// {"startTime", "endTime"} in ms since the epoch; "interval" {"duration", "unit"}. Other members are kept.
class LayerTimeInfoImpl : public ObjectImpl
{
    Q_OBJECT

public:
    LayerTimeInfoImpl();
    ~LayerTimeInfoImpl() override;

    // Null unless the text is a JSON object.
    static std::shared_ptr<LayerTimeInfoImpl> fromJson(const QString &json);
    static std::shared_ptr<LayerTimeInfoImpl> fromJsonObject(const QJsonObject &object);
    QString toJson() const;
    QJsonObject toJsonObject() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    QString endTimeField() const { return m_endTimeField; }
    bool hasLiveData() const { return m_hasLiveData; }
    QString startTimeField() const { return m_startTimeField; }
    qint64 timeInterval() const { return m_timeInterval; }
    std::shared_ptr<TimeReferenceImpl> timeReference() const { return m_timeReference; }
    Qelvo::TerrikRuntime::TimeUnit timeUnit() const { return m_timeUnit; }
    QString trackIdField() const { return m_trackIdField; }
    std::shared_ptr<TimeExtentImpl> timeExtent() const { return m_timeExtent; }
    std::shared_ptr<TimeValueImpl> interval() const { return m_interval; }

private:
    QString m_endTimeField;
    bool m_hasLiveData = false;
    QString m_startTimeField;
    qint64 m_timeInterval = 0;
    std::shared_ptr<TimeReferenceImpl> m_timeReference;
    Qelvo::TerrikRuntime::TimeUnit m_timeUnit = Qelvo::TerrikRuntime::TimeUnit::TimeUnitUnknown;
    QString m_trackIdField;
    std::shared_ptr<TimeExtentImpl> m_timeExtent;
    std::shared_ptr<TimeValueImpl> m_interval;
    QJsonObject m_unknownJson;
};

} // namespace QGVImpl
