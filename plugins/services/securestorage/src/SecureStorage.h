#pragma once

#include <QJSValue>
#include <QObject>

class SecureStorageInterface;

// The QML singleton: short secret texts under text keys, kept by the platform's back-end.
class SecureStorage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int maximumKeyLength READ maximumKeyLength)
    Q_PROPERTY(int maximumValueLength READ maximumValueLength)

public:
    explicit SecureStorage(QObject *parent = nullptr);

    int maximumKeyLength() const;
    int maximumValueLength() const;

    Q_INVOKABLE bool setValue(QJSValue key, QJSValue value);
    Q_INVOKABLE QJSValue value(QJSValue key);

signals:
    void error(QString errorMessage);

private slots:
    void onError(QString errorMessage);

private:
    // Made with this object and gone with it, so that no back-end outlives the singleton it serves.
    SecureStorageInterface *m_backend = nullptr;
};
