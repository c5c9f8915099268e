#pragma once

#include <QQmlListProperty>
#include <QQuickPaintedItem>
#include <QStringList>

class AppDependency;
class AppInfo;
class FileFolder;
class Settings;

// The root item of an app's main file: the app's own description, folder, settings,
// dependencies and arguments.
class App : public QQuickPaintedItem
{
    Q_OBJECT

    Q_PROPERTY(FileFolder *folder READ folder CONSTANT)
    Q_PROPERTY(AppInfo *info READ info CONSTANT)
    Q_PROPERTY(Settings *settings READ settings CONSTANT)
    Q_PROPERTY(QQmlListProperty<AppDependency> dependencies READ dependencies CONSTANT)
    Q_PROPERTY(QStringList arguments READ arguments CONSTANT)
    // What the host does when the Android back button closes the window.
    Q_PROPERTY(BackButtonAction backButtonAction READ backButtonAction WRITE setBackButtonAction)
    Q_PROPERTY(QString releaseType READ releaseType CONSTANT)

public:
    enum BackButtonAction {
        BackButtonQuit = 0,
        BackButtonSignal = 1,
        BackButtonIgnore = 2,
    };
    Q_ENUM(BackButtonAction)

    explicit App(QQuickItem *parent = nullptr);
    ~App() override;

    FileFolder *folder();
    AppInfo *info();
    Settings *settings();
    QQmlListProperty<AppDependency> dependencies();
    QStringList arguments() const;
    BackButtonAction backButtonAction() const { return m_backButtonAction; }
    void setBackButtonAction(BackButtonAction action) { m_backButtonAction = action; }
    QString releaseType() const { return m_releaseType; }

    Q_INVOKABLE AppDependency *dependency(const QString &value);
    Q_INVOKABLE AppDependency *dependency(const QString &propertyName, const QString &value);

    void paint(QPainter *painter) override;
    void initializeEnvironment();

    void classBegin() override;
    void componentComplete() override;

signals:
    void openUrl(const QUrl &url);
    void backButtonClicked();
    void colorChanged();

private slots:
    void onOpenUrl(const QUrl &url);

private:
    // The URL of the file that declares the item; empty (and logged for the caller) outside a QML context.
    QUrl declaringFileUrl(const char *caller) const;
    static int dependencyCount(QQmlListProperty<AppDependency> *list);
    static AppDependency *dependencyAt(QQmlListProperty<AppDependency> *list, int index);

    FileFolder *m_folder = nullptr;
    AppInfo *m_info = nullptr;
    Settings *m_settings = nullptr;
    QList<AppDependency *> m_dependencies;
    BackButtonAction m_backButtonAction = BackButtonQuit;
    QString m_releaseType;
};
