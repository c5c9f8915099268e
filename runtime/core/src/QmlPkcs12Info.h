#pragma once

#include "QmlObject.h"

#include <QUrl>

// A client certificate in a PKCS#12 file with its pass phrase ("Pkcs12Info"). Each change also emits
// objectChanged, so a credential that holds it imports the file again.
class QmlPkcs12Info : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl certificate READ certificate WRITE setCertificate NOTIFY certificateChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)

public:
    Q_INVOKABLE explicit QmlPkcs12Info(QObject *parent = nullptr);
    ~QmlPkcs12Info() override;

    QUrl certificate() const { return m_certificate; }
    void setCertificate(const QUrl &certificate);
    QString password() const { return m_password; }
    void setPassword(const QString &password);

signals:
    void certificateChanged();
    void passwordChanged();

private:
    QUrl m_certificate;
    QString m_password;
};
