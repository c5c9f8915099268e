/*
 * Gives script a QSqlField with type ids, type names and a text form, the names coming from a
 * small table first and from Qt otherwise.
 */
#include "SqlField.h"

// The extern declaration in the header gives this const map external linkage.
const QMap<int, QString> kTypeNames = {
    { QMetaType::QString, QStringLiteral("string") },
    { QMetaType::QByteArray, QStringLiteral("blob") },
};

SqlField::SqlField() = default;

SqlField::SqlField(const QSqlField &field)
    : QSqlField(field)
{ }

SqlField::SqlField(const QString &name, QVariant::Type type)
    : QSqlField(name, type)
{ }

SqlField::~SqlField() = default;

QString SqlField::toString() const
{
    return isValid() ? describe(QStringLiteral("SqlField:")) : QStringLiteral("SqlField: invalid");
}

int SqlField::_type() const
{
    return int(type());
}

QString SqlField::_typeName() const
{
    const auto it = kTypeNames.constFind(_type());
    if (it != kTypeNames.constEnd())
        return it.value();
    return QString::fromLatin1(QMetaType::typeName(_type()));
}

SqlField::RequiredStatus SqlField::_requiredStatus() const
{
    // The cast holds because both enums use -1, 0 and 1.
    return RequiredStatus(requiredStatus());
}

// Takes the prefix as a parameter so that a derived class can put its own name first.
QString SqlField::describe(const QString &prefix) const
{
    return prefix + name() + QStringLiteral(" type:") + _typeName() + QStringLiteral(" (")
        + QString::number(_type()) + QStringLiteral(") length:") + QString::number(length())
        + QStringLiteral(" precision:") + QString::number(precision());
}
