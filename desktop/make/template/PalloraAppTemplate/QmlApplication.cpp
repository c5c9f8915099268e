/*
 * Gathers links from the command line, file-open events and direct calls, and sends them all
 * through QDesktopServices. A link of the registered scheme comes back from there to a method of
 * the app object. The order therefore matters: setAppObject(), then registerUrlScheme(), then
 * initialize(), which also opens a link that was waiting in s_pendingUrl.
 */
#include "QmlApplication.h"

#include "AppInfo.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileOpenEvent>

#ifdef Q_OS_WINRT
#include "AppEventFilter.h"
#endif

QUrl QmlApplication::s_pendingUrl;

QmlApplication::QmlApplication(int &argc, char **argv)
#ifdef SINGLE_INSTANCE_MODE
    : QMLAPPLICATION_BASECLASS(QStringLiteral(APP_NAME), argc, argv)
#else
    : QMLAPPLICATION_BASECLASS(argc, argv)
#endif
{
    // The base class is chosen by a macro, so this asks at run time whether it is the widgets one.
    // A style already set in the environment is kept.
    if (inherits("QApplication")) {
        qDebug() << "App inherits QApplication";
        if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_1_STYLE")) {
#if defined(Q_OS_ANDROID)
            qputenv("QT_QUICK_CONTROLS_1_STYLE", "Android");
#elif defined(Q_OS_IOS)
            qputenv("QT_QUICK_CONTROLS_1_STYLE", "iOS");
#elif defined(Q_OS_WINRT)
            qputenv("QT_QUICK_CONTROLS_1_STYLE", "WinRT");
#else
            qputenv("QT_QUICK_CONTROLS_1_STYLE", "Base");
#endif
        }
    }
}

bool QmlApplication::notify(QObject *receiver, QEvent *event)
{
#ifdef Q_OS_ANDROID
    // The back button arrives as a close event; the app object says what it does.
    if (event->type() == QEvent::Close && m_appObject) {
        // A missing property reads as 0, and the close event then takes its normal course.
        const int action = m_appObject->property("backButtonAction").toInt();
        if (action == 1) {
            QMetaObject::invokeMethod(m_appObject, "backButtonClicked");
            event->ignore();
            return true;
        }
        if (action == 2) {
            event->ignore();
            return true;
        }
    }
#endif
    return QMLAPPLICATION_BASECLASS::notify(receiver, event);
}

void QmlApplication::registerUrlScheme(const QString &scheme, const char *method)
{
    if (!m_appObject) {
        qWarning() << "Null appObject";
        return;
    }
    if (scheme.isEmpty()) {
        qWarning() << "Empty urlScheme value";
        return;
    }
    qDebug() << "Registering urlScheme:" << scheme;
    m_urlScheme = scheme;
    // The method is invoked by name with the QUrl, so the app object must offer it as a slot or
    // invokable.
    QDesktopServices::setUrlHandler(scheme, m_appObject, method ? method : "openUrl");
}

void QmlApplication::takeUrlFrom(const QStringList &arguments)
{
    if (m_urlScheme.isEmpty())
        return;
    for (const QString &argument : arguments) {
        if (!argument.startsWith(m_urlScheme, Qt::CaseInsensitive))
            continue;
        const QUrl url(argument);
        if (url.isValid() && url.scheme().compare(m_urlScheme, Qt::CaseInsensitive) == 0)
            s_pendingUrl = url;
    }
    if (s_pendingUrl.isValid() && s_pendingUrl.scheme().compare(m_urlScheme, Qt::CaseInsensitive) == 0)
        openUrl(s_pendingUrl);
}

void QmlApplication::initialize()
{
    takeUrlFrom(arguments());
}

void QmlApplication::reInitialize(const QStringList &arguments)
{
    // An opened link stays in s_pendingUrl, so without this it would open again when the new
    // arguments hold none.
    s_pendingUrl.clear();
    takeUrlFrom(arguments);
}

void QmlApplication::openUrl(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}

void QmlApplication::setOpenUrl(const QUrl &url)
{
    s_pendingUrl = url;
}

bool QmlApplication::event(QEvent *event)
{
    if (event->type() == QEvent::FileOpen) {
        openUrl(static_cast<QFileOpenEvent *>(event)->url());
        return true;
    }
    return QMLAPPLICATION_BASECLASS::event(event);
}
