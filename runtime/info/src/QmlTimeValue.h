#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class TimeValueImpl;
} // namespace QGVImpl

// A duration with a time unit ("TimeValue"), such as a layer's time offset. Its values are written only
// while QML creates it; later writes are ignored.
class QmlTimeValue : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(double duration READ duration WRITE setDuration NOTIFY durationChanged)
    Q_PROPERTY(QmlEnums::TimeUnit unit READ unit WRITE setUnit NOTIFY unitChanged)

public:
    Q_INVOKABLE explicit QmlTimeValue(QObject *parent = nullptr);
    QmlTimeValue(const std::shared_ptr<QGVImpl::TimeValueImpl> &timeValue, QObject *parent);
    ~QmlTimeValue() override;

    void componentComplete() override;
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;

    double duration() const;
    void setDuration(double duration);
    QmlEnums::TimeUnit unit() const;
    void setUnit(QmlEnums::TimeUnit unit);

    std::shared_ptr<QGVImpl::TimeValueImpl> rtTimeValueImplSP() const { return m_timeValue; }

signals:
    Q_REVISION(4) void durationChanged();
    Q_REVISION(4) void unitChanged();

private:
    std::shared_ptr<QGVImpl::TimeValueImpl> m_timeValue;
};
