#pragma once

#include "AppletsPlayerSettings.h"
#include "CorvalaObject.h"

#include <memory>

class AppletsCommandLineParser;
class AppView;
class QCoreApplication;
class QWindow;

// Turns an app folder into a running app: reads its description and the command line,
// then shows the app in an AppView. One per process (see AppletsRuntime).
class AppletsPlayer : public CorvalaObject
{
    Q_OBJECT

    // The settings type is complete here, so its pointer type is known to QML without the module's
    // registration.
    Q_PROPERTY(AppletsPlayerSettings *settings READ settings NOTIFY settingsChanged)

public:
    explicit AppletsPlayer(QObject *parent = nullptr);
    ~AppletsPlayer() override;

    virtual int start(QCoreApplication *application, const QString &appPath);
    virtual bool startApplet(const QString &path);
    virtual AppView *createAppView(const QString &path, QWindow *parentWindow);
    virtual QWindow *parentWindow() const;
    virtual AppletsCommandLineParser &commandLineParser();
    virtual void showSplashScreen(QCoreApplication *application, const QString &text);
    virtual void closeSplashScreen();
    virtual AppletsPlayerSettings *settings();

    Q_INVOKABLE void syncSettings();

    QString defaultAppletPath() const { return m_defaultAppletPath; }
    void setDefaultAppletPath(const QString &path) { m_defaultAppletPath = path; }

signals:
    void settingsChanged();
    void playError(const QString &error);

private slots:
    void onSettingsChanged();

private:
    QString m_defaultAppletPath;
    std::unique_ptr<AppletsCommandLineParser> m_parser;
    AppletsPlayerSettings *m_settings = nullptr;
};
