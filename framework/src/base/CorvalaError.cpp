/*
 * Stores an error's code, message and details, with each later change passing through the
 * three-argument setError().
 */
#include "CorvalaError.h"

CorvalaError::CorvalaError(QObject *parent)
    : QObject(parent)
{ }

CorvalaError::CorvalaError(int code, const QString &message, const QString &details, QObject *parent)
    : QObject(parent)
    , m_code(code)
    , m_message(message)
    , m_details(details)
{ }

// An error given without a code gets code 0.
CorvalaError::CorvalaError(const QString &message, const QString &details, QObject *parent)
    : CorvalaError(0, message, details, parent)
{ }

void CorvalaError::clear()
{
    setError(0, QString(), QString());
}

void CorvalaError::setError(const CorvalaError *other)
{
    if (other)
        setError(other->code(), other->message(), other->details());
    else
        clear();
}

void CorvalaError::setError(int code, const QString &message, const QString &details)
{
    m_code = code;
    m_message = message;
    m_details = details;
    // Emitted last, so a slot that reads the error sees all three new values together.
    emit objectChanged();
}
