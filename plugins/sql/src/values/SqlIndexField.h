#pragma once

#include "SqlField.h"

// A field of an index, with its sort order.
class SqlIndexField : public SqlField
{
    Q_GADGET

    Q_PROPERTY(bool isDescending READ isDescending CONSTANT)

public:
    SqlIndexField();
    SqlIndexField(const QSqlField &field, bool descending);

    bool isDescending() const { return m_descending; }

    Q_INVOKABLE QString toString() const override;

private:
    bool m_descending = false;
};

Q_DECLARE_METATYPE(SqlIndexField)
