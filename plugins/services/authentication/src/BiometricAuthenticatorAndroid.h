#pragma once

#include "BiometricAuthenticatorInterface.h"

namespace PalloraAndroid {
class JavaVM;
}

class BiometricAuthenticatorAndroid : public BiometricAuthenticatorInterface
{
    Q_OBJECT

public:
    explicit BiometricAuthenticatorAndroid(QObject *parent = nullptr);
    ~BiometricAuthenticatorAndroid() override;

    bool isSupported() override;
    bool isActivated() override;
    void authenticate() override;
    void setMessage(QString message) override;
    QString getErrorMessage() override;

    qint64 handle() const { return m_handle; }

    // What JNI_OnLoad does: registers "authenticationCompleteInvoked" on the dialog's Java class.
    static int registerNatives(PalloraAndroid::JavaVM *vm);
    // The native, on the Android UI thread: the dialog's outcome for the back-end the handle names.
    static void authenticationCompleteInvoked(int result, qint64 instance);

private:
    QString m_message;
    QString m_errorMessage;
    qint64 m_handle = 0;
};
