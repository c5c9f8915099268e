#pragma once

#include <QMetaObject>
#include <QObject>

namespace QGVImpl {
class TimeAwareImpl;
} // namespace QGVImpl

class QmlTimeExtent;
class QmlTimeValue;

// Marker base of the layers that can be filtered by time. Listed last among a layer's bases, so that
// qobject_cast<QmlTimeAware *>(layer) (its qt_metacast("QmlTimeAware")) tells whether a layer is
// time-aware.
class QmlTimeAware
{
public:
    QmlTimeAware();
    virtual ~QmlTimeAware();
};

Q_DECLARE_INTERFACE(QmlTimeAware, "QmlTimeAware")

// The five time properties, one shape for every time-aware layer class. The class puts
// QML_TIME_AWARE_PROPERTIES(revision) beside its Q_PROPERTY lines, QML_TIME_AWARE_ACCESSORS in a public
// section, QML_TIME_AWARE_SIGNALS(revision) among its signals, and gives
//     QGVImpl::TimeAwareImpl *rtTimeAwareImpl() const;
// (its core layer's time-aware side, or null). Its constructors call
// QmlTimeAwareProperties::connectSignals(this, coreLayer), and its emitLoadablePropertiesChanged() ends
// with emitTimePropertiesChanged() where its kind announces them after loading.
// clang-format off
#define QML_TIME_AWARE_PROPERTIES(revision)                                                                  \
    Q_PROPERTY(QmlTimeExtent *fullTimeExtent READ fullTimeExtent NOTIFY fullTimeExtentChanged                \
        REVISION revision)                                                                                   \
    Q_PROPERTY(bool timeFilteringEnabled READ timeFilteringEnabled WRITE setTimeFilteringEnabled              \
        NOTIFY timeFilteringEnabledChanged REVISION revision)                                                \
    Q_PROPERTY(bool supportsTimeFiltering READ supportsTimeFiltering NOTIFY supportsTimeFilteringChanged      \
        REVISION revision)                                                                                   \
    Q_PROPERTY(QmlTimeValue *timeInterval READ timeInterval NOTIFY timeIntervalChanged REVISION revision)    \
    Q_PROPERTY(QmlTimeValue *timeOffset READ timeOffset WRITE setTimeOffset NOTIFY timeOffsetChanged         \
        REVISION revision)

#define QML_TIME_AWARE_SIGNALS(revision)                                                                     \
    Q_REVISION(revision) void fullTimeExtentChanged();                                                       \
    Q_REVISION(revision) void timeFilteringEnabledChanged();                                                 \
    Q_REVISION(revision) void supportsTimeFilteringChanged();                                                \
    Q_REVISION(revision) void timeIntervalChanged();                                                         \
    Q_REVISION(revision) void timeOffsetChanged();

#define QML_TIME_AWARE_ACCESSORS                                                                             \
    QmlTimeExtent *fullTimeExtent() const                                                                    \
    {                                                                                                        \
        return QmlTimeAwareProperties::fullTimeExtent(rtTimeAwareImpl());                                    \
    }                                                                                                        \
    bool timeFilteringEnabled() const                                                                        \
    {                                                                                                        \
        return QmlTimeAwareProperties::timeFilteringEnabled(rtTimeAwareImpl());                              \
    }                                                                                                        \
    void setTimeFilteringEnabled(bool enabled)                                                               \
    {                                                                                                        \
        if (QmlTimeAwareProperties::setTimeFilteringEnabled(rtTimeAwareImpl(), enabled))                     \
            emit timeFilteringEnabledChanged();                                                              \
    }                                                                                                        \
    bool supportsTimeFiltering() const                                                                       \
    {                                                                                                        \
        return QmlTimeAwareProperties::supportsTimeFiltering(rtTimeAwareImpl());                             \
    }                                                                                                        \
    QmlTimeValue *timeInterval() const                                                                       \
    {                                                                                                        \
        return QmlTimeAwareProperties::timeInterval(rtTimeAwareImpl());                                      \
    }                                                                                                        \
    QmlTimeValue *timeOffset() const                                                                         \
    {                                                                                                        \
        return QmlTimeAwareProperties::timeOffset(rtTimeAwareImpl());                                        \
    }                                                                                                        \
    /* No comparison: the same value or null again is announced too. */                                     \
    void setTimeOffset(QmlTimeValue *offset)                                                                 \
    {                                                                                                        \
        QmlTimeAwareProperties::setTimeOffset(rtTimeAwareImpl(), offset);                                    \
        emit timeOffsetChanged();                                                                            \
    }                                                                                                        \
    void emitTimePropertiesChanged()                                                                         \
    {                                                                                                        \
        emit supportsTimeFilteringChanged();                                                                 \
        emit timeFilteringEnabledChanged();                                                                  \
        emit timeOffsetChanged();                                                                            \
        emit timeIntervalChanged();                                                                          \
    }
// clang-format on

// The bodies behind the time properties. Object-valued reads are new wrappers without parent, owned by
// JavaScript: two reads are two objects over one core value.
class QmlTimeAwareProperties
{
public:
    QmlTimeAwareProperties() = delete;

    static QmlTimeExtent *fullTimeExtent(const QGVImpl::TimeAwareImpl *impl);
    static bool timeFilteringEnabled(const QGVImpl::TimeAwareImpl *impl);
    // True when the value changed (and so is to be announced).
    static bool setTimeFilteringEnabled(QGVImpl::TimeAwareImpl *impl, bool enabled);
    static bool supportsTimeFiltering(const QGVImpl::TimeAwareImpl *impl);
    static QmlTimeValue *timeInterval(const QGVImpl::TimeAwareImpl *impl);
    static QmlTimeValue *timeOffset(const QGVImpl::TimeAwareImpl *impl);
    // Takes the value's core object (none for null); later changes of the value are not followed.
    static void setTimeOffset(QGVImpl::TimeAwareImpl *impl, QmlTimeValue *offset);

    // The core layer's fullTimeExtentChanged() passed on as the wrapper's, automatically connected.
    template<typename Wrapper, typename Impl>
    static QMetaObject::Connection connectSignals(Wrapper *wrapper, Impl *impl)
    {
        if (!impl)
            return {};
        return QObject::connect(impl, &Impl::fullTimeExtentChanged, wrapper, &Wrapper::fullTimeExtentChanged);
    }
};
