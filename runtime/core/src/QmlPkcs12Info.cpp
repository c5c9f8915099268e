/*
 * Keeps a certificate URL and its pass phrase; each setter ignores an equal value, and stores a
 * new one before emitting its own signal and then objectChanged.
 */
#include "QmlPkcs12Info.h"

QmlPkcs12Info::QmlPkcs12Info(QObject *parent)
    : QmlObject(parent)
{ }

QmlPkcs12Info::~QmlPkcs12Info() = default;

void QmlPkcs12Info::setCertificate(const QUrl &certificate)
{
    if (m_certificate == certificate)
        return;
    m_certificate = certificate;
    emit certificateChanged();
    emit objectChanged();
}

void QmlPkcs12Info::setPassword(const QString &password)
{
    if (m_password == password)
        return;
    m_password = password;
    emit passwordChanged();
    emit objectChanged();
}
