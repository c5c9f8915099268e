/*
 * Wraps one shared core error for QML. The getters read straight from m_error and keep no copies,
 * while a setter compares first, writes to the core object and then emits its change signal. Both
 * constructors leave m_error non-null, so the methods use it without a check.
 */
#include "QmlError.h"

#include "ErrorImpl.h"

QmlError::QmlError(QObject *parent)
    : QmlObject(parent)
    , m_error(std::make_shared<QGVImpl::ErrorImpl>(QGVImpl::ErrorImpl::CodeUserDefined))
{ }

// Adopts the given error, sharing it with its other holders; null is replaced by a fresh error
// with the user-defined code.
QmlError::QmlError(const std::shared_ptr<QGVImpl::ErrorImpl> &error, QObject *parent)
    : QmlObject(parent)
    , m_error(error ? error : std::make_shared<QGVImpl::ErrorImpl>(QGVImpl::ErrorImpl::CodeUserDefined))
{
    connectSignals();
}

QmlError::~QmlError() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlError::rtObjectImplSP() const
{
    return m_error;
}

QString QmlError::message() const
{
    return m_error->message();
}

void QmlError::setMessage(const QString &message)
{
    // Equal text returns before the signal, so a QML binding that writes back the same value does
    // not set off another round.
    if (m_error->message() == message)
        return;
    m_error->setMessage(message);
    emit messageChanged();
}

QString QmlError::additionalMessage() const
{
    return m_error->additionalMessage();
}

void QmlError::setAdditionalMessage(const QString &additionalMessage)
{
    if (m_error->additionalMessage() == additionalMessage)
        return;
    m_error->setAdditionalMessage(additionalMessage);
    emit additionalMessageChanged();
}

QmlEnums::ErrorDomainType QmlError::domain() const
{
    // The cast carries the number over unchanged, so both enums must give the same value to the
    // same domain.
    return static_cast<QmlEnums::ErrorDomainType>(m_error->domain());
}

QmlEnums::ExtendedErrorType QmlError::extendedErrorType() const
{
    return static_cast<QmlEnums::ExtendedErrorType>(m_error->extendedErrorType());
}

void QmlError::setExtendedErrorType(QmlEnums::ExtendedErrorType extendedErrorType)
{
    if (this->extendedErrorType() == extendedErrorType)
        return;
    m_error->setExtendedErrorType(static_cast<Qelvo::TerrikRuntime::ExtendedErrorType>(extendedErrorType));
    emit extendedErrorTypeChanged();
}

int QmlError::code() const
{
    return m_error->code();
}
