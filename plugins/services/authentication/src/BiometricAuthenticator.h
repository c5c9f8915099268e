#pragma once

#include "ReasonType.h"

#include <QObject>

class BiometricAuthenticatorInterface;

// The QML singleton that asks the user to confirm with a fingerprint. accepted() only tells that the
// platform's dialog reported success: it unlocks nothing.
class BiometricAuthenticator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool supported READ supported CONSTANT)
    Q_PROPERTY(bool activated READ activated)
    // The dialog's description; until set, the platform's default text.
    Q_PROPERTY(QString message READ getMessage WRITE setMessage)
    // Why authentication is not available ("No Error" when it is).
    Q_PROPERTY(QString errorMessage READ errorMessage)

public:
    enum Reason {
        Success = 0,
        CancelledByUser = 1,
        InValidCredentials = 2,
        BiometricNotConfigured = 3,
        UserFallback = 4,
        PermissionDenied = 5,
        BiometricNotSupported = 6,
        BadCapture = 7,
        PlatformNotSupported = 8,
    };
    Q_ENUM(Reason)

    explicit BiometricAuthenticator(QObject *parent = nullptr);

    bool supported() const;
    bool activated() const;
    QString getMessage() const { return m_message; }
    void setMessage(const QString &message);
    QString errorMessage() const;

    Q_INVOKABLE void authenticate();

signals:
    void accepted();
    void rejected(BiometricAuthenticator::Reason reason);

private slots:
    void reject(ReasonType::Reason reason);

private:
    QString m_message;
    BiometricAuthenticatorInterface *m_backend = nullptr;
};
