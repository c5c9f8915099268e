/*
 * Passes file-open events and URLs from the command line on to QDesktopServices. registerUrlScheme
 * needs the object given to setAppObject, and initialize opens nothing unless a scheme is
 * registered by then. The URL waits in the static s_openUrl between being found and being opened.
 */
#include "QmlApplication.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileOpenEvent>

QUrl QmlApplication::s_openUrl;

QmlApplication::QmlApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qDebug() << Q_FUNC_INFO << "App inherits QApplication";
        // A style already chosen in the environment is kept.
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_1_STYLE"))
            qputenv("QT_QUICK_CONTROLS_1_STYLE", "Base");
    }
}

bool QmlApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        const QUrl url = static_cast<QFileOpenEvent *>(event)->url();
        qDebug() << Q_FUNC_INFO << url;
        QDesktopServices::openUrl(url);
        // Marks the event as handled; it does not reach QApplication.
        return true;
    }
    return QApplication::event(event);
}

bool QmlApplication::notify(QObject *receiver, QEvent *event)
{
    return QApplication::notify(receiver, event);
}

void QmlApplication::initialize()
{
    qDebug() << Q_FUNC_INFO;
    processArguments(arguments());
    // Without a scheme of our own there is nothing to open, whatever was stored.
    if (!m_urlScheme.isEmpty() && !s_openUrl.isEmpty() && s_openUrl.scheme() == m_urlScheme)
        QDesktopServices::openUrl(s_openUrl);
}

void QmlApplication::processArguments(const QStringList &arguments)
{
    if (m_urlScheme.isEmpty())
        return;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(m_urlScheme, Qt::CaseInsensitive))
            continue;
        const QUrl url(argument, QUrl::TolerantMode);
        // The prefix test lets too much through: with the scheme "app", "apple:x" passes it but
        // has the scheme "apple". Each match overwrites the one before, so the last matching
        // argument is opened.
        if (url.scheme() == m_urlScheme)
            setOpenUrl(url);
    }
}

void QmlApplication::setOpenUrl(const QUrl &url)
{
    qDebug() << Q_FUNC_INFO << url;
    s_openUrl = url;
}

void QmlApplication::setAppObject(QObject *object)
{
    m_appObject = object;
}

void QmlApplication::registerUrlScheme(const QString &urlScheme, const QString &method)
{
    if (!m_appObject) {
        qWarning() << Q_FUNC_INFO << "Null appObject";
        return;
    }
    if (urlScheme.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "Empty urlScheme value";
        return;
    }
    qDebug() << Q_FUNC_INFO << "Registering urlScheme:" << urlScheme << "to" << m_appObject.data();
    m_urlScheme = urlScheme;
    const QString name = method.isEmpty() ? QStringLiteral("openUrl") : method;
    QDesktopServices::setUrlHandler(urlScheme, m_appObject, name.toLatin1().constData());
}
