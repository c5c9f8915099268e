/*
 * Passes each QML call to the one back-end picked at construction and sends that back-end's error
 * signal on as its own. It checks nothing itself, so refusals and storage failures alike reach QML
 * through error().
 */
#include "SecureStorage.h"

#include "SecureStorageInterface.h"
#include "SecureStoragePlatform.h"

SecureStorage::SecureStorage(QObject *parent)
    : QObject(parent)
    , m_backend(SecureStoragePlatform::getPlatform())
{
    // getPlatform returns an object without a parent, so ownership starts here.
    m_backend->setParent(this);
    connect(m_backend, &SecureStorageInterface::error, this, &SecureStorage::onError);
}

int SecureStorage::maximumKeyLength() const
{
    return m_backend->keyLength();
}

int SecureStorage::maximumValueLength() const
{
    return m_backend->valueLength();
}

bool SecureStorage::setValue(QJSValue key, QJSValue value)
{
    return m_backend->setValue(key, value);
}

QJSValue SecureStorage::value(QJSValue key)
{
    return m_backend->value(key);
}

void SecureStorage::onError(QString errorMessage)
{
    emit error(errorMessage);
}
