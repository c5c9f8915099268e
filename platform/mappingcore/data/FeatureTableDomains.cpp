// Aliases and domains of a GeoPackage feature table, from the GeoPackage schema extension:
// gpkg_data_columns gives a column's title (the field's alias) and the name of its constraint;
// gpkg_data_column_constraints holds the constraint. "enum" rows make a coded value domain (each row a
// code, in the field's type, named by the row's description, in the rows' order), a "range" row a range
// domain (its min and max), a "glob" row none. The domain is named after the constraint. A file without
// the tables has neither.
#include "FeatureTableImpl.h"

#include "CodedValueDomainImpl.h"
#include "CodedValueImpl.h"
#include "FieldImpl.h"
#include "RangeDomainImpl.h"
#include "SqliteStatement.h"

#include <QHash>

#include <sqlite3.h>

#include <limits>

namespace QGVImpl {

using Qelvo::TerrikRuntime::FieldType;

namespace {

QVariant domainNumber(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 value = sqlite3_column_int64(statement, column);
        return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
            ? QVariant(int(value))
            : QVariant(value);
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return SqliteStatement::text(statement, column);
    default:
        return QVariant();
    }
}

// A code as the field holds its values; text that does not read as the field's number stays text.
QVariant domainCode(const QString &text, FieldType type)
{
    bool ok = false;
    switch (type) {
    case FieldType::FieldTypeInt16:
    case FieldType::FieldTypeInt32:
    case FieldType::FieldTypeOID: {
        const qint64 value = text.trimmed().toLongLong(&ok);
        if (ok) {
            return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()
                ? QVariant(int(value))
                : QVariant(value);
        }
        return text;
    }
    case FieldType::FieldTypeFloat32:
    case FieldType::FieldTypeFloat64: {
        const double value = text.trimmed().toDouble(&ok);
        return ok ? QVariant(value) : QVariant(text);
    }
    default:
        return text;
    }
}

} // namespace

void FeatureTableImpl::readDomains()
{
    sqlite3_stmt *statement = nullptr;
    const char *sql
        = "SELECT d.column_name, d.title, d.constraint_name, c.constraint_type, c.value, c.min, c.max, "
          "c.description FROM gpkg_data_columns d LEFT JOIN gpkg_data_column_constraints c "
          "ON c.constraint_name = d.constraint_name WHERE d.table_name = ?1 ORDER BY d.column_name, c.rowid";
    if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return;
    }
    const QByteArray table = m_tableName.toUtf8();
    sqlite3_bind_text(statement, 1, table.constData(), table.size(), SQLITE_TRANSIENT);
    struct Coded
    {
        QString name;
        QList<std::shared_ptr<CodedValueImpl>> values;
    };
    QHash<FieldImpl *, Coded> coded;
    QList<FieldImpl *> order;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const auto f = field(SqliteStatement::text(statement, 0));
        if (!f)
            continue;
        const QString title = SqliteStatement::text(statement, 1);
        if (!title.isEmpty())
            f->setAlias(title);
        const QString constraint = SqliteStatement::text(statement, 2);
        const QString type = SqliteStatement::text(statement, 3);
        if (type == QLatin1String("enum")) {
            if (!coded.contains(f.get()))
                order.append(f.get());
            Coded &domain = coded[f.get()];
            domain.name = constraint;
            domain.values.append(std::make_shared<CodedValueImpl>(
                domainCode(SqliteStatement::text(statement, 4), f->fieldType()),
                SqliteStatement::text(statement, 7)));
        } else if (type == QLatin1String("range")) {
            f->setDomain(std::make_shared<RangeDomainImpl>(
                constraint, domainNumber(statement, 5), domainNumber(statement, 6)));
        }
    }
    sqlite3_finalize(statement);
    for (FieldImpl *f : qAsConst(order))
        f->setDomain(std::make_shared<CodedValueDomainImpl>(coded.value(f).name, coded.value(f).values));
}

} // namespace QGVImpl
