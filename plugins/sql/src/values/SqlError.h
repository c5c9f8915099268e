#pragma once

#include <QMetaType>
#include <QSqlError>
#include <QVariant>

// An error of a connection, query or model, handed to QML as a value.
class SqlError
{
    Q_GADGET

    Q_PROPERTY(bool isValid READ isValid CONSTANT)
    Q_PROPERTY(ErrorType type READ type CONSTANT)
    Q_PROPERTY(QString databaseText READ databaseText CONSTANT)
    Q_PROPERTY(QString driverText READ driverText CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString nativeErrorCode READ nativeErrorCode CONSTANT)

public:
    enum ErrorType {
        NoError = QSqlError::NoError,
        ConnectionError = QSqlError::ConnectionError,
        StatementError = QSqlError::StatementError,
        TransactionError = QSqlError::TransactionError,
        UnknownError = QSqlError::UnknownError
    };
    Q_ENUM(ErrorType)

    SqlError() = default;
    SqlError(const QSqlError &error);

    bool isValid() const { return m_error.type() != QSqlError::NoError; }
    ErrorType type() const { return ErrorType(m_error.type()); }
    QString databaseText() const { return m_error.databaseText(); }
    QString driverText() const { return m_error.driverText(); }
    QString text() const { return m_error.text(); }
    QString nativeErrorCode() const { return m_error.nativeErrorCode(); }

    Q_INVOKABLE QString toString() const;

    // The native error code as a number, -1 when there is none.
    int number() const;

    // What every error property holds: undefined in script when there is no error.
    QVariant toVariant() const;

private:
    QSqlError m_error;
};

Q_DECLARE_METATYPE(SqlError)
