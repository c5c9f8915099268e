#include "SqlIndex.h"

SqlIndex::SqlIndex(QObject *parent)
    : QObject(parent)
{ }

SqlIndex::SqlIndex(const QSqlIndex &index, QObject *parent)
    : QObject(parent)
    , QSqlIndex(index)
{ }

SqlIndex &SqlIndex::operator=(const QSqlIndex &index)
{
    QSqlIndex::operator=(index);
    emit changed();
    return *this;
}

SqlIndexField SqlIndex::field(int index) const
{
    // Qt warns about an index out of range; here it is an ordinary question.
    return sqlIndexField(index >= 0 && index < count() ? QSqlIndex::field(index) : QSqlField());
}

SqlIndexField SqlIndex::field(const QString &name) const
{
    return field(indexOf(name));
}

QString SqlIndex::fieldName(int index) const
{
    return QSqlIndex::fieldName(index);
}

int SqlIndex::indexOf(const QString &name) const
{
    return QSqlIndex::indexOf(name);
}

SqlIndexField SqlIndex::sqlIndexField(const QSqlField &field) const
{
    const int position = QSqlIndex::indexOf(field.name());
    // An invalid field has no position; isDescending would read outside the index.
    return SqlIndexField(field, position >= 0 && isDescending(position));
}
