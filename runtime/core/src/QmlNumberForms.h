#pragma once

#include <QList>
#include <QString>

class QmlObject;

// The number forms of 64-bit values (the "...AsInt" properties): the nearest double, and where that double
// is not the value itself, an overflow error set on the object that was read. Nothing is logged.
class QmlNumberForms
{
public:
    QmlNumberForms() = delete;

    // "Overflow detected on property <property>: <value> truncated to <double, no decimals>"
    static double asDouble(QmlObject *object, qint64 value, const QString &property);
    // Every value converted; one error for all inexact ones: "Overflow detected on property <property>
    // with the following indices: 1, 4."
    static QList<double> asDoubles(QmlObject *object, const QList<qint64> &values, const QString &property);
    // Whether the double is exactly the value: a double of 2^63 or more is not, and is never cast back.
    static bool isExact(qint64 value, double number);
    // The single-value message, for forms whose truncated value is no double (an int count).
    static void setOverflow(
        QmlObject *object, const QString &property, const QString &value, const QString &truncated);
};
