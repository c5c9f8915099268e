/*
 * Gives QML read access to the fields of a record. A lookup by name first becomes an index, the
 * lookup by index checks the range, and both end in the virtual sqlField, where a subclass can
 * change the conversion.
 */
#include "SqlFieldList.h"

SqlFieldList::SqlFieldList(QObject *parent)
    : QObject(parent)
{ }

SqlFieldList::SqlFieldList(const QSqlRecord &record, QObject *parent)
    : QObject(parent)
    , QSqlRecord(record)
{ }

SqlFieldList &SqlFieldList::operator=(const QSqlRecord &record)
{
    QSqlRecord::operator=(record);
    emit changed();
    return *this;
}

SqlField SqlFieldList::field(int index) const
{
    // Qt warns about an index out of range; here it is an ordinary question.
    return sqlField(index >= 0 && index < count() ? QSqlRecord::field(index) : QSqlField());
}

SqlField SqlFieldList::field(const QString &name) const
{
    // An unknown name gives -1, which the index overload turns into an invalid field.
    return field(indexOf(name));
}

QString SqlFieldList::fieldName(int index) const
{
    return QSqlRecord::fieldName(index);
}

int SqlFieldList::indexOf(const QString &name) const
{
    return QSqlRecord::indexOf(name);
}

SqlField SqlFieldList::sqlField(const QSqlField &field) const
{
    return SqlField(field);
}
