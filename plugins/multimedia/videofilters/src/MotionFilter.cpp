/*
 * Holds the settings and the info map that QML and a runnable on the render thread share, so reads
 * and writes of them take one mutex. Property setters go through store() and signal only a real
 * change. Signals are emitted after the lock is released, because a directly connected slot may
 * call a getter and the mutex is not recursive.
 */
#include "MotionFilter.h"

#include "MotionFilterRunnable.h"

#include <QMutexLocker>

MotionFilter::MotionFilter(QObject *parent)
    : QAbstractVideoFilter(parent)
{ }

MotionFilter::~MotionFilter() = default;

QVideoFilterRunnable *MotionFilter::createFilterRunnable()
{
    return new MotionFilterRunnable(this);
}

// Compares and assigns under one lock; the result tells the caller whether to emit once that lock
// is gone.
template<typename T>
bool MotionFilter::store(T &field, const T &value)
{
    QMutexLocker locker(&m_mutex);
    if (field == value)
        return false;
    field = value;
    return true;
}

int MotionFilter::interval() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.interval;
}

void MotionFilter::setInterval(int interval)
{
    if (store(m_settings.interval, interval))
        emit intervalChanged();
}

int MotionFilter::rows() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.rows;
}

void MotionFilter::setRows(int rows)
{
    if (store(m_settings.rows, rows))
        emit rowsChanged();
}

int MotionFilter::cols() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.cols;
}

void MotionFilter::setCols(int cols)
{
    if (store(m_settings.cols, cols))
        emit colsChanged();
}

bool MotionFilter::running() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings.running;
}

void MotionFilter::setRunning(bool running)
{
    if (store(m_settings.running, running))
        emit runningChanged();
}

QVariantMap MotionFilter::info() const
{
    QMutexLocker locker(&m_mutex);
    return m_info;
}

// Replaces the whole map and signals even when the new map equals the old one, unlike
// setInfoValues().
void MotionFilter::setInfo(const QVariantMap &info)
{
    {
        QMutexLocker locker(&m_mutex);
        m_info = info;
    }
    emit infoChanged();
}

void MotionFilter::setInfoValue(const QString &key, const QVariant &value)
{
    setInfoValues({ { key, value } });
}

void MotionFilter::setInfoValues(const QVariantMap &values)
{
    bool changed = false;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            auto stored = m_info.find(it.key());
            // A key that is not there yet counts as a change, whatever its value.
            if (stored != m_info.end() && stored.value() == it.value())
                continue;
            m_info.insert(it.key(), it.value());
            changed = true;
        }
    }
    if (changed)
        emit infoChanged();
}

// One copy under one lock gives a frame a consistent set while setters run.
MotionFilter::Settings MotionFilter::settings() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings;
}

void MotionFilter::restart()
{
    stop();
    start();
}

void MotionFilter::stop()
{
    setRunning(false);
}

void MotionFilter::start()
{
    setRunning(true);
}
