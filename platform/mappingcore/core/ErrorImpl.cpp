/*
 * An error starts either from a code, which selects its text and extended type, or from a caller's
 * text under the user-defined code. The setters with a signal store the new value first and stay
 * silent when nothing changes, so a slot reads the new value and two-way connections settle.
 */
#include "ErrorImpl.h"

namespace QGVImpl {

// Code 3 gives "File not found." with the file I/O type; code 2 gets its own text but keeps the
// type None from the member's initialiser. An unlisted code such as 404 is kept as the number,
// with the text "Unknown error."
ErrorImpl::ErrorImpl(int code)
    : m_code(code)
    , m_message(messageForCode(code))
{
    switch (code) {
    case CodeFileNotFound:
    case CodeFileFormat:
        m_extendedErrorType = Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError;
        break;
    case CodeNetwork:
        m_extendedErrorType = Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNetworkError;
        break;
    default:
        break;
    }
}

// Errors made from a text are the caller's own: they carry the user-defined code.
ErrorImpl::ErrorImpl(const QString &message, Qelvo::TerrikRuntime::ExtendedErrorType extendedErrorType,
    const QString &additionalMessage)
    : m_code(CodeUserDefined)
    , m_extendedErrorType(extendedErrorType)
    , m_message(message)
    , m_additionalMessage(additionalMessage)
{ }

void ErrorImpl::setMessage(const QString &message)
{
    if (m_message == message)
        return;
    m_message = message;
    emit messageChanged();
}

void ErrorImpl::setAdditionalMessage(const QString &additionalMessage)
{
    if (m_additionalMessage == additionalMessage)
        return;
    m_additionalMessage = additionalMessage;
    emit additionalMessageChanged();
}

void ErrorImpl::setExtendedErrorType(Qelvo::TerrikRuntime::ExtendedErrorType extendedErrorType)
{
    if (m_extendedErrorType == extendedErrorType)
        return;
    m_extendedErrorType = extendedErrorType;
    emit extendedErrorTypeChanged();
}

QString ErrorImpl::messageForCode(int code)
{
    // Read only at construction within this class: a later setCode() leaves the message as it was.
    switch (code) {
    case CodeCanceled:
        return QStringLiteral("Operation canceled.");
    case CodeFileNotFound:
        return QStringLiteral("File not found.");
    case CodeFileFormat:
        return QStringLiteral("Invalid file format.");
    case CodeNetwork:
        return QStringLiteral("Network error.");
    case CodeNotSupported:
        return QStringLiteral("Not supported by this core.");
    case CodeUserDefined:
        return QStringLiteral("User defined failure.");
    default:
        return QStringLiteral("Unknown error.");
    }
}

} // namespace QGVImpl
