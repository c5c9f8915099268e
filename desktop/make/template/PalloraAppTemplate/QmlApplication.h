#pragma once

#include <QPointer>
#include <QUrl>

#ifndef QMLAPPLICATION_BASECLASS
#define QMLAPPLICATION_BASECLASS QGuiApplication
#include <QGuiApplication>
#elif defined(SINGLE_INSTANCE_MODE)
#include "SingleInstance/qtsingleapplication.h"
#else
#include <QApplication>
#endif

// The app's application object: hands links of the app's scheme to the root object and, on Android,
// lets the app decide what the back button does.
class QmlApplication : public QMLAPPLICATION_BASECLASS
{
    Q_OBJECT

public:
    QmlApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    void registerUrlScheme(const QString &scheme, const char *method = nullptr);
    void initialize();
    void reInitialize(const QStringList &arguments);
    void openUrl(const QUrl &url);

    void setAppObject(QObject *object) { m_appObject = object; }
    QObject *appObject() const { return m_appObject; }
    QString urlScheme() const { return m_urlScheme; }

    // A link that arrives before the application object exists waits here.
    static void setOpenUrl(const QUrl &url);

protected:
    bool event(QEvent *event) override;

private:
    void takeUrlFrom(const QStringList &arguments);

    QPointer<QObject> m_appObject;
    QString m_urlScheme;
    static QUrl s_pendingUrl;
};
