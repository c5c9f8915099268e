/*
 * Wraps a QSqlError for script, giving it a log text, a variant that is undefined without an
 * error, and a numeric code.
 */
#include "SqlError.h"

SqlError::SqlError(const QSqlError &error)
    : m_error(error)
{ }

QString SqlError::toString() const
{
    if (!isValid())
        return QStringLiteral("SqlError: invalid");
    return QStringLiteral("SqlError:") + QString::number(int(type())) + QStringLiteral(" text:") + text()
        + QStringLiteral(" databaseText:") + databaseText() + QStringLiteral(" driverText:") + driverText()
        + QStringLiteral(" nativeErrorCode:") + nativeErrorCode();
}

QVariant SqlError::toVariant() const
{
    return isValid() ? QVariant::fromValue(*this) : QVariant();
}

int SqlError::number() const
{
    const QString code = m_error.nativeErrorCode();
    // Only an empty code gives -1; toInt turns one that is not a number into 0.
    return code.isEmpty() ? -1 : code.toInt();
}
