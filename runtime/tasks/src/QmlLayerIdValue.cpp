/*
 * Converts layer ids between qint64, decimal text and double; the parsing functions report failure
 * by returning false and write the id only on success.
 */
#include "QmlLayerIdValue.h"

#include "QmlObject.h"
#include "TerrikRuntimeLogging.h"

#include <cmath>

bool QmlLayerIdValue::fromText(const QString &text, qint64 *id)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    // toLongLong allows blanks around the digits; an id is the digits alone.
    if (!ok || text.trimmed() != text || text.isEmpty())
        return false;
    *id = value;
    return true;
}

// The range is tested before the cast because casting an out-of-range double to qint64 is
// undefined.
bool QmlLayerIdValue::fromDouble(double value, qint64 *id)
{
    // 2^63 is the first double past the range; -2^63 is in it.
    if (!std::isfinite(value) || std::trunc(value) != value || value >= 9223372036854775808.0
        || value < -9223372036854775808.0)
        return false;
    *id = static_cast<qint64>(value);
    return true;
}

double QmlLayerIdValue::toDouble(QmlObject *object, const char *property, qint64 id)
{
    // Above 2^53 a double skips whole numbers, so the id is converted back and compared:
    // 9007199254740993 becomes 9007199254740992, which sets the error, and the rounded value is
    // still returned.
    const double value = static_cast<double>(id);
    qint64 back = 0;
    if (!fromDouble(value, &back) || back != id)
        object->setError(QmlObject::errorWithMessage(
            QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                .arg(QLatin1String(property), QString::number(id), QString::number(value, 'f', 0))));
    return value;
}

void QmlLayerIdValue::refuse(QmlObject *object, const char *function, const QString &value)
{
    object->setRefusal(QML_TASK(), function, QStringLiteral("Invalid layerId: %1").arg(value));
}
