/*
 * Turns 64-bit integers into doubles for QML and reports the ones that lose precision. Each
 * conversion casts, asks isExact() whether the cast back gives the same integer, and if not sets
 * an error on the object; the rounded number is returned either way.
 */
#include "QmlNumberForms.h"

#include "QmlObject.h"

#include <QStringList>

namespace {
constexpr double numberFormsInt64Limit = 9223372036854775808.0;
} // namespace

bool QmlNumberForms::isExact(qint64 value, double number)
{
    // The range test comes first, since casting 2^63 back to qint64 is undefined:
    // 9223372036854775807 rounds up to 2^63 and is rejected here. 9007199254740993 passes it,
    // comes back as 9007199254740992 and is rejected by the comparison.
    return number < numberFormsInt64Limit && number >= -numberFormsInt64Limit
        && static_cast<qint64>(number) == value;
}

void QmlNumberForms::setOverflow(
    QmlObject *object, const QString &property, const QString &value, const QString &truncated)
{
    if (!object)
        return;
    object->setError(
        QmlObject::errorWithMessage(QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                                        .arg(property, value, truncated)));
}

double QmlNumberForms::asDouble(QmlObject *object, qint64 value, const QString &property)
{
    const double number = static_cast<double>(value);
    if (!isExact(value, number))
        setOverflow(object, property, QString::number(value), QString::number(number, 'f', 0));
    return number;
}

QList<double> QmlNumberForms::asDoubles(
    QmlObject *object, const QList<qint64> &values, const QString &property)
{
    QList<double> numbers;
    numbers.reserve(values.size());
    QStringList overflows;
    for (int i = 0; i < values.size(); ++i) {
        const double number = static_cast<double>(values.at(i));
        if (!isExact(values.at(i), number))
            overflows.append(QString::number(i));
        numbers.append(number);
    }
    // Set once after the loop, so errorChanged is emitted once for the whole list.
    if (!overflows.isEmpty() && object) {
        object->setError(QmlObject::errorWithMessage(
            QStringLiteral("Overflow detected on property %1 with the following indices: %2.")
                .arg(property, overflows.join(QLatin1String(", ")))));
    }
    return numbers;
}
