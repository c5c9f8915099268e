#pragma once

#include <QObject>
#include <QVariant>

class LocalNotificationsInterface;

// Schedules notifications that the platform shows after a delay, and tells when each was shown.
class LocalNotification : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool supported READ supported CONSTANT)

public:
    explicit LocalNotification(QObject *parent = nullptr);
    ~LocalNotification() override;

    bool supported() const;

    Q_INVOKABLE QVariant schedule(QString title, QString message, int timeInMilliSeconds);
    Q_INVOKABLE void clearAll();
    Q_INVOKABLE bool clear(QVariant identifier);

signals:
    void triggered(QVariant id);

private:
    LocalNotificationsInterface *m_backend = nullptr;
};
