#pragma once

#include "AppletsPlayer.h"

#include <QColor>
#include <QPointer>
#include <QQuickView>
#include <QVariantList>

class AppInfo;

// The desktop player: accepts a QML file or an app folder, applies the app's controls style and
// translations, shows an error page when the app fails and can draw a custom window frame.
class Pallplay : public AppletsPlayer
{
    Q_OBJECT

    Q_PROPERTY(QColor frameColor READ frameColor WRITE setFrameColor NOTIFY frameColorChanged)
    Q_PROPERTY(QVariantList errors READ errors CONSTANT)
    Q_PROPERTY(QVariantList warnings READ warnings CONSTANT)

public:
    Pallplay();
    ~Pallplay() override;

    bool startApplet(const QString &path) override;
    AppView *createAppView(const QString &path, QWindow *parentWindow) override;

    QColor frameColor() const { return m_frameColor; }
    void setFrameColor(const QColor &color);
    QVariantList errors() const { return m_errors; }
    QVariantList warnings() const;
    AppView *view() const { return m_view; }

    Q_INVOKABLE void setFrameTitle(AppInfo *appInfo);

    void updateCustomFrame();

    // The frame's colours derived from the colour QML chooses.
    struct FrameColors
    {
        QColor caption;
        QColor border;
        QColor activeText;
        QColor inactiveText;
    };
    static FrameColors frameColors(const QColor &frameColor);

signals:
    void openUrl(const QUrl &url);
    void frameColorChanged();

private slots:
    void onQuit();
    void onStatusChanged(QQuickView::Status status);

private:
    void loadTranslations(const AppInfo &appInfo);
    void installTranslations(const QVariantMap &entry, const QString &locale, const QString &appPath);
    void applyControlsStyle(const QString &appPath);

    AppView *m_view = nullptr;
    // Transparent and never a real choice, so the first colour QML sets always applies.
    QColor m_frameColor = QColor(0, 1, 2, 0);
    QVariantList m_errors;
};
