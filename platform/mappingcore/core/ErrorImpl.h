#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include <QMetaType>
#include <QString>

namespace QGVImpl {

// An error the core reports, or one a wrapper makes to refuse an operation.
class ErrorImpl : public ObjectImpl
{
    Q_OBJECT

public:
    // Codes of the errors the core makes itself.
    enum Code {
        CodeUnknown = 1,
        CodeCanceled = 2,
        CodeFileNotFound = 3,
        CodeFileFormat = 4,
        CodeNetwork = 5,
        CodeNotSupported = 6,
        CodeUserDefined = 25
    };

    // An error of the core's own domain with the standard text of the code.
    explicit ErrorImpl(int code);
    ErrorImpl(const QString &message, Qelvo::TerrikRuntime::ExtendedErrorType extendedErrorType,
        const QString &additionalMessage);

    QString message() const { return m_message; }
    void setMessage(const QString &message);

    QString additionalMessage() const { return m_additionalMessage; }
    void setAdditionalMessage(const QString &additionalMessage);

    Qelvo::TerrikRuntime::ExtendedErrorType extendedErrorType() const { return m_extendedErrorType; }
    void setExtendedErrorType(Qelvo::TerrikRuntime::ExtendedErrorType extendedErrorType);

    Qelvo::TerrikRuntime::ErrorDomainType domain() const { return m_domain; }
    int code() const { return m_code; }
    // For errors that carry a code of their source (an HTTP status, a portal's error code).
    void setCode(int code) { m_code = code; }

    static QString messageForCode(int code);

signals:
    void messageChanged();
    void additionalMessageChanged();
    void extendedErrorTypeChanged();

private:
    int m_code = CodeUnknown;
    Qelvo::TerrikRuntime::ErrorDomainType m_domain
        = Qelvo::TerrikRuntime::ErrorDomainType::ErrorDomainTypeTerrikRuntime;
    Qelvo::TerrikRuntime::ExtendedErrorType m_extendedErrorType
        = Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone;
    QString m_message;
    QString m_additionalMessage;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::ErrorImpl>)
