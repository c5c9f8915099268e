/*
 * Adds a sort direction to an SQL field; without one given, the field counts as ascending.
 */
#include "SqlIndexField.h"

SqlIndexField::SqlIndexField() = default;

SqlIndexField::SqlIndexField(const QSqlField &field, bool descending)
    : SqlField(field)
    , m_descending(descending)
{ }

QString SqlIndexField::toString() const
{
    return isValid() ? describe(QStringLiteral("SqlIndexField:")) : QStringLiteral("SqlIndexField: invalid");
}
