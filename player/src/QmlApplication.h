#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QUrl>

// The widgets application of the desktop programs. It prepares the Qt Quick Controls 1 style
// before any QML loads, hands files and URLs that the system asks the program to open to the
// system's URL handling, and keeps the app's root object for URL hand-off.
class QmlApplication : public QApplication
{
    Q_OBJECT

public:
    QmlApplication(int &argc, char **argv);

    bool event(QEvent *event) override;
    bool notify(QObject *receiver, QEvent *event) override;

    // Opens a URL of the URL scheme found among the arguments.
    void initialize();
    void processArguments(const QStringList &arguments);

    static void setOpenUrl(const QUrl &url);

    void setAppObject(QObject *object);
    // Makes the root object the system's handler of links of the scheme: its method (by default
    // "openUrl") receives them.
    void registerUrlScheme(const QString &urlScheme, const QString &method = QString());
    QObject *appObject() const { return m_appObject; }
    QString urlScheme() const { return m_urlScheme; }

private:
    static QUrl s_openUrl;

    QPointer<QObject> m_appObject;
    QString m_urlScheme;
};
