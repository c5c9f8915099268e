/*
 * Declares the status bar's QML face. Reads return stored values, which a failed write leaves as
 * they were, and a write ends in one signal: the property's changed signal or error.
 */
#pragma once

#include <QColor>
#include <QObject>

// The QML singleton "StatusBar": colour, content theme and visibility of the system status bar.
class StatusBarComponent : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool supported READ supported CONSTANT)
    // The last value set (true: shown), not read back from the window.
    Q_PROPERTY(bool visible READ visible WRITE setVisible NOTIFY visibleChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(Theme theme READ theme WRITE setTheme NOTIFY themeChanged)

public:
    enum Theme { Light = 0, Dark = 1 };
    Q_ENUM(Theme)

    enum StatusBarErrorStatus {
        // Same numbers as StatusBarPrivate::Status, which the setters cast to this type; a change
        // on one side needs the same change on the other.
        StatusBarSuccess = 0,
        StatusBarOperationNotSupported = 1,
        StatusBarPlatformNotSupported = 2,
    };
    Q_ENUM(StatusBarErrorStatus)

    enum StatusBarOperation { StatusBarColor = 0, StatusBarTheme = 1, StatusBarVisible = 2 };
    Q_ENUM(StatusBarOperation)

    explicit StatusBarComponent(QObject *parent = nullptr);

    virtual bool supported() const;
    virtual bool visible() const;
    virtual void setVisible(bool visible);
    virtual QColor color() const;
    virtual void setColor(const QColor &color);
    virtual Theme theme() const;
    virtual void setTheme(Theme theme);

    // Gives the same answer as supported(), whichever operation is asked about.
    Q_INVOKABLE bool supportedOperation(StatusBarOperation operation) const;

signals:
    void visibleChanged();
    void colorChanged();
    void themeChanged();
    void error(StatusBarComponent::StatusBarErrorStatus status);
};
