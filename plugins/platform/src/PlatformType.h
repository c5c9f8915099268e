/*
 * Exposes stayAwake to QML, with one signal for success and one for failure.
 */
#pragma once

#include <QObject>

// The QML singleton "Platform": keeps the display on while the app runs.
class PlatformType : public QObject
{
    Q_OBJECT

    Q_PROPERTY(bool stayAwake READ stayAwake WRITE setStayAwake NOTIFY stayAwakeChanged)

public:
    enum StayAwakeErrorStatus {
        // The numbers must equal those of PlatformPrivate::Status, since setStayAwake casts one to
        // the other: ApplicationHidden, 2, arrives as StayAwakeApplicationHidden.
        StayAwakeSuccess = 0,
        StayAwakeFailed = 1,
        StayAwakeApplicationHidden = 2,
        StayAwakePlatformNotSupported = 3,
    };
    Q_ENUM(StayAwakeErrorStatus)

    explicit PlatformType(QObject *parent = nullptr);

    virtual bool stayAwake() const;
    virtual void setStayAwake(bool stayAwake);

signals:
    void stayAwakeChanged();
    void stayAwakeError(PlatformType::StayAwakeErrorStatus status);
};
