#pragma once

#include "SecureStorageInterface.h"

namespace PalloraAndroid {
class JavaVM;
}

class SecureStorageAndroid : public SecureStorageInterface
{
    Q_OBJECT

public:
    explicit SecureStorageAndroid(QObject *parent = nullptr);
    ~SecureStorageAndroid() override;

    bool setValue(const QJSValue &key, const QJSValue &value) override;
    QJSValue value(const QJSValue &key) override;
    int keyLength() override { return MaximumLength; }
    int valueLength() override { return MaximumLength; }

    // The handle the Java side hands back with its error reports.
    qint64 handle() const { return m_handle; }

    // What JNI_OnLoad does: registers "errorHandler" on the Java callback class.
    static int registerNatives(PalloraAndroid::JavaVM *vm);
    // The native: a Java failure for the back-end the handle names; anything else is ignored.
    static void errorHandler(int identifier, qint64 instance, const QString &message);

private:
    qint64 m_handle = 0;
};
