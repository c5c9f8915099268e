#pragma once

#include <QString>
#include <QtGlobal>

class QmlObject;

// The 64-bit layer ids of the core as QML shows them: decimal text, and a double that may round.
class QmlLayerIdValue
{
public:
    QmlLayerIdValue() = delete;

    // A decimal 64-bit integer; false for any other text.
    static bool fromText(const QString &text, qint64 *id);
    // A whole number within the 64-bit range; false for a fraction, a number out of range or NaN.
    static bool fromDouble(double value, qint64 *id);
    // The id as a double; an id the double cannot hold exactly sets the overflow error on object.
    static double toDouble(QmlObject *object, const char *property, qint64 id);
    // "Invalid layerId: <value>", set on object as a refusal of function.
    static void refuse(QmlObject *object, const char *function, const QString &value);
};
