/*
 * Puts the platform's fingerprint backend behind one QML object. Queries and requests go straight
 * to the backend; its answers come back as signals, success passed on unchanged and refusals
 * through a slot that turns the reason into this class's own enum.
 */
#include "BiometricAuthenticator.h"

#include "BiometricAuthenticatorInterface.h"
#include "BiometricPlatform.h"

BiometricAuthenticator::BiometricAuthenticator(QObject *parent)
    : QObject(parent)
    , m_backend(BiometricPlatform::getPlatform())
{
    qRegisterMetaType<ReasonType::Reason>("ReasonType::Reason");
    // The backend is deleted with this object.
    m_backend->setParent(this);
    connect(m_backend, &BiometricAuthenticatorInterface::accepted, this, &BiometricAuthenticator::accepted);
    connect(m_backend, &BiometricAuthenticatorInterface::rejected, this, &BiometricAuthenticator::reject);
}

bool BiometricAuthenticator::supported() const
{
    return m_backend->isSupported();
}

bool BiometricAuthenticator::activated() const
{
    return m_backend->isActivated();
}

void BiometricAuthenticator::setMessage(const QString &message)
{
    if (message == m_message)
        return;
    m_message = message;
    m_backend->setMessage(message);
}

QString BiometricAuthenticator::errorMessage() const
{
    return m_backend->getErrorMessage();
}

void BiometricAuthenticator::authenticate()
{
    m_backend->authenticate();
}

void BiometricAuthenticator::reject(ReasonType::Reason reason)
{
    // Passes 1 to 8 only, so 0 (Success) or 9 is never reported as a refusal.
    if (int(reason) < CancelledByUser || int(reason) > PlatformNotSupported)
        return;
    emit rejected(Reason(reason));
}
