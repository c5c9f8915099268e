/*
 * Turns variants into bound SQLite parameters and field types into column declarations. bind goes
 * by the type stored in the variant, not by the column it is meant for, so a caller who wants a
 * certain storage form has to pass a variant of that type. Dates and values without a case of
 * their own are bound as text.
 */
#include "StoreValues.h"

#include "SqliteStatement.h"

#include <QDate>
#include <QDateTime>

#include <sqlite3.h>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;

void StoreValues::bind(sqlite3_stmt *stmt, int index, const QVariant &value)
{
    // Comes first because a null variant can still carry a type: a null integer would reach the
    // switch and be bound as 0.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    switch (value.userType()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(stmt, index, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, which is needed because
        // the local array is gone when the statement runs.
        sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
        // Noon at UTC+2 is written as 10:00:00.000Z. With one zone and one width, the order of the
        // texts is the order of the times.
        bindText(stmt, index, value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
        return;
    case QMetaType::QDate:
        bindText(stmt, index, value.toDate().toString(Qt::ISODate));
        return;
    default:
        bindText(stmt, index, value.toString());
    }
}

void StoreValues::bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    SqliteStatement::bindText(stmt, index, text);
}

QString StoreValues::columnType(FieldType type, int length)
{
    switch (type) {
    case FieldType::FieldTypeOID:
        // SQLite makes a column declared with exactly these words an alias of the rowid, so the
        // type must not be reworded, for instance to INT.
        return QStringLiteral("INTEGER PRIMARY KEY");
    case FieldType::FieldTypeInt16:
        return QStringLiteral("SMALLINT");
    case FieldType::FieldTypeInt32:
        return QStringLiteral("INTEGER");
    case FieldType::FieldTypeFloat32:
        return QStringLiteral("FLOAT");
    case FieldType::FieldTypeFloat64:
        return QStringLiteral("DOUBLE");
    case FieldType::FieldTypeDate:
        return QStringLiteral("DATETIME");
    case FieldType::FieldTypeBlob:
        return QStringLiteral("BLOB");
    default:
        // SQLite does not enforce the length; it only records it in the declaration.
        return length > 0 ? QStringLiteral("TEXT(%1)").arg(length) : QStringLiteral("TEXT");
    }
}

} // namespace QGVImpl
