#pragma once

#include <QList>
#include <QPointer>
#include <QQmlError>
#include <QQuickView>
#include <QVariantList>

#include <memory>

class AppletsPlayer;
class QQmlFileSelector;

// The window an app runs in: prepares the engine, loads the app's main file and shows the window
// the way the command line or the player's settings ask.
class AppView : public QQuickView
{
    Q_OBJECT

public:
    AppView(AppletsPlayer *player, QWindow *parentWindow = nullptr);
    ~AppView() override;

    bool loadApplet(const QString &path);
    virtual void showView();
    void showExpanded();
    void addImportPath(const QString &path, bool mustExist);
    QString adjustPath(const QString &path) const;
    QVariantList warnings() const { return m_warnings; }
    virtual void addAppletImports();
    QObject *appComponent() const;

    static QVariantList fromErrors(const QList<QQmlError> &errors, const QString &context);

public slots:
    virtual void onWarnings(const QList<QQmlError> &warnings);

private:
    QPointer<AppletsPlayer> m_player;
    // Owned here and no QObject child: it must go before the view's engine, which it refers to.
    std::unique_ptr<QQmlFileSelector> m_fileSelector;
    QVariantList m_warnings;
};
