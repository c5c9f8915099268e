#pragma once

#include "NmeaSourceLink.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>

// What the NMEA-fed position and satellite sources share.
namespace NmeaFedSource {

inline constexpr char kNotConnected[]
    = "Failed to connect to source. Set Device's connected property to true or "
      "call connectToHost on the socket.";

// Emits the source's activityChanged() when its activity differs at the end of a step from its start.
template<typename Source>
class ActivityWatch
{
public:
    explicit ActivityWatch(Source *source)
        : ActivityWatch(source, source->isActive())
    { }
    // For a step that begins when a single-shot timer has already stopped itself.
    ActivityWatch(Source *source, bool before)
        : m_source(source)
        , m_before(before)
    { }
    ~ActivityWatch()
    {
        if (m_source->isActive() != m_before)
            emit m_source->activityChanged();
    }
    ActivityWatch(const ActivityWatch &) = delete;
    ActivityWatch &operator=(const ActivityWatch &) = delete;

private:
    Source *m_source;
    bool m_before;
};

// Points the source's link at the NMEA source a QML value holds (a null value changes nothing), and
// watches that object's destruction; a running source is stopped around the change and started again.
template<typename Source>
void relink(Source *source, const QVariant &value, NmeaSourceLink &link,
    QMetaObject::Connection &destroyedConnection, bool running, void (Source::*onDestroyed)())
{
    if (NmeaSourceLink::isNullValue(value))
        return;
    if (running)
        source->stopUpdates();
    if (QObject *object = NmeaSourceLink::objectOf(value)) {
        if (object != link.source()) {
            QObject::disconnect(destroyedConnection);
            link.setSource(object, source, "onSourceChanged()");
            destroyedConnection = QObject::connect(object, &QObject::destroyed, source, onDestroyed);
        }
    }
    if (running)
        source->startUpdates();
}

} // namespace NmeaFedSource
