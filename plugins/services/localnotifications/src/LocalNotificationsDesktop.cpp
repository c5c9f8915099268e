/*
 * Shows notifications through the desktop's D-Bus notification service, with a timer in this
 * process for each delay. schedule() hands out an id and starts the timer, whose timeout calls
 * show(); the server's reply then moves the id into m_shown and emits triggered. Ids and the list
 * of back-ends are shared by the process, so clear() and clearAll() reach notifications of every
 * back-end. After release() a back-end stays until no timer is pending and no call is unanswered.
 * Timers and replies need a running event loop.
 */
#include "LocalNotificationsDesktop.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QSet>
#include <QTimer>
#include <limits>

Q_LOGGING_CATEGORY(lcLocalNotificationsDesktop, "Terrik.Corvala.Notifications.Local")

namespace {

const char kNotificationsService[] = "org.freedesktop.Notifications";
const char kNotificationsPath[] = "/org/freedesktop/Notifications";

// What the process has handed out, on the GUI thread only: ids never repeat, and clear() answers for
// any of them whichever back-end scheduled it.
struct DesktopNotifications
{
    int lastId = 0;
    QSet<int> issued;
    QList<LocalNotificationsDesktop *> backends;
};

DesktopNotifications &desktopNotifications()
{
    static DesktopNotifications notifications;
    return notifications;
}

QDBusMessage notificationsCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(kNotificationsService),
        QString::fromLatin1(kNotificationsPath), QString::fromLatin1(kNotificationsService), method);
}

} // namespace

LocalNotificationsDesktop::LocalNotificationsDesktop(QObject *parent)
    : LocalNotificationsInterface(parent)
{
    desktopNotifications().backends.append(this);
}

LocalNotificationsDesktop::~LocalNotificationsDesktop()
{
    // Must happen before the object is gone, as clear() and clearAll() follow the pointers in this
    // list.
    desktopNotifications().backends.removeAll(this);
}

bool LocalNotificationsDesktop::isNotificationSupported()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus interface is null without a connection and is used below.
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString name = QString::fromLatin1(kNotificationsService);
    // A service that isn't running still counts if the bus can start it on demand.
    return bus.interface()->isServiceRegistered(name).value()
        || bus.interface()->activatableServiceNames().value().contains(name);
}

QVariant LocalNotificationsDesktop::schedule(QString title, QString message, int timeInMilliSeconds)
{
    if (!isNotificationSupported())
        return QVariant(0);
    DesktopNotifications &notifications = desktopNotifications();
    // Stops at the largest int, since one more step would overflow and ids must not repeat.
    if (notifications.lastId == std::numeric_limits<int>::max()) {
        qCWarning(lcLocalNotificationsDesktop) << "No notification ids left in this process";
        return QVariant(0);
    }
    // The first id is 1, which leaves 0 free to mean "not scheduled".
    const int id = ++notifications.lastId;
    notifications.issued.insert(id);

    auto timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id, title, message] {
        // Leaves m_pending before show() counts the call in m_notifying, so from here on that
        // counter keeps the back-end alive. deleteLater() is needed because the timer is still
        // emitting its signal.
        if (QTimer *fired = m_pending.take(id))
            fired->deleteLater();
        show(id, title, message);
    });
    m_pending.insert(id, timer);
    // A negative delay counts as 0, so -5 fires on the next pass of the event loop.
    timer->start(qMax(0, timeInMilliSeconds));
    return QVariant(id);
}

void LocalNotificationsDesktop::show(int id, const QString &title, const QString &message)
{
    QDBusMessage call = notificationsCall(QStringLiteral("Notify"));
    // The order and types follow the Notify method of the desktop notification specification: 0
    // replaces no earlier notification, and -1 leaves the display time to the server.
    call << QCoreApplication::applicationName() << uint(0) << QString() << title << message << QStringList()
         << QVariantMap() << int(-1);
    ++m_notifying;
    auto watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // Counted down on failure too, and before deleteWhenIdle() below, which would otherwise
        // never find the back-end idle.
        --m_notifying;
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            qCWarning(lcLocalNotificationsDesktop)
                << "The notification could not be shown:" << reply.error().message();
        } else {
            // The server uses a number of its own, which CloseNotification needs later; callers
            // only see our id.
            m_shown.insert(id, reply.value());
            emit triggered(QVariant(id));
        }
        if (m_released)
            deleteWhenIdle();
    });
}

void LocalNotificationsDesktop::closeShown(uint serverId)
{
    QDBusMessage call = notificationsCall(QStringLiteral("CloseNotification"));
    call << serverId;
    QDBusConnection::sessionBus().asyncCall(call);
}

// Returns true for any id this process has issued, even when nothing is left to clear, and false
// for other numbers or values that are no number.
bool LocalNotificationsDesktop::clear(QVariant identifier)
{
    bool isNumber = false;
    const int id = identifier.toInt(&isNumber);
    if (!isNumber || !desktopNotifications().issued.contains(id))
        return false;
    const QList<LocalNotificationsDesktop *> backends = desktopNotifications().backends;
    for (LocalNotificationsDesktop *backend : backends) {
        if (QTimer *timer = backend->m_pending.take(id)) {
            timer->stop();
            timer->deleteLater();
            // The stopped timer may have been the last thing a released back-end was waiting for,
            // and no later event would remove it.
            if (backend->m_released)
                backend->deleteWhenIdle();
        }
        if (backend->m_shown.contains(id))
            closeShown(backend->m_shown.take(id));
    }
    return true;
}

void LocalNotificationsDesktop::clearAll()
{
    const QList<LocalNotificationsDesktop *> backends = desktopNotifications().backends;
    for (LocalNotificationsDesktop *backend : backends) {
        // qAsConst keeps the loop from detaching, and so copying, the shared container.
        for (QTimer *timer : qAsConst(backend->m_pending)) {
            timer->stop();
            timer->deleteLater();
        }
        backend->m_pending.clear();
        for (const uint serverId : qAsConst(backend->m_shown))
            closeShown(serverId);
        backend->m_shown.clear();
        if (backend->m_released && backend != this)
            backend->deleteWhenIdle();
    }
}

void LocalNotificationsDesktop::release()
{
    // What is scheduled is still shown after its LocalNotification is gone; then this goes too.
    m_released = true;
    // Checked at once, because with nothing scheduled no later event would delete the object.
    deleteWhenIdle();
}

void LocalNotificationsDesktop::deleteWhenIdle()
{
    // Timers and watchers are children of this object, so deleting it earlier would lose
    // notifications still to be shown. deleteLater() allows calls from its own slots.
    if (m_pending.isEmpty() && m_notifying == 0)
        deleteLater();
}
