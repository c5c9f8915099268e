#pragma once

#include <QJSValue>
#include <QObject>

// What a secure-storage back-end does. The argument checks are the same for every back-end and live
// here, so that a back-end only stores and reads texts that passed them.
class SecureStorageInterface : public QObject
{
    Q_OBJECT

public:
    // The longest key and value, in UTF-16 code units: the largest input of the Android side's cipher.
    static constexpr int MaximumLength = 214;

    using QObject::QObject;

    virtual bool setValue(const QJSValue &key, const QJSValue &value) = 0;
    virtual QJSValue value(const QJSValue &key) = 0;
    virtual int keyLength() = 0;
    virtual int valueLength() = 0;

signals:
    void error(const QString &errorMessage);

protected:
    // Whether setValue may go on; on a refusal warns, emits error() and leaves the texts unset.
    bool checkSetValue(const QJSValue &key, const QJSValue &value, QString *keyText, QString *valueText);
    // Whether value() may go on, likewise.
    bool checkValue(const QJSValue &key, QString *keyText);

private:
    void refuse(const QString &warning, const QString &message);
};
