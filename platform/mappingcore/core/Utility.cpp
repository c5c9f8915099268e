/*
 * Converts 64-bit integers to and from text, and tests a map scale against a range.
 */
#include "Utility.h"

#include <cmath>

Q_LOGGING_CATEGORY(CATEGORY_UTILITY, "Qelvo.TerrikRuntime.Core.Utility")

namespace QGVImpl {

QStringList Utility::toQStringList(const QList<qint64> &values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const qint64 value : values)
        texts.append(QString::number(value));
    return texts;
}

// The result can be shorter than the input, so indexes need not match: "7", "x", " 9 " gives 7, 9.
QList<qint64> Utility::fromQStringList(const QStringList &texts)
{
    QList<qint64> values;
    values.reserve(texts.size());
    for (int i = 0; i < texts.size(); ++i) {
        bool ok = false;
        const qint64 value = texts.at(i).trimmed().toLongLong(&ok, 10);
        if (ok)
            values.append(value);
        else
            qCWarning(CATEGORY_UTILITY) << "Not a 64-bit decimal integer at index" << i << "left out";
    }
    return values;
}

bool Utility::scaleInRange(double scale, double minScale, double maxScale)
{
    if (std::isnan(scale))
        return true;
    // With minimum 50000 and maximum 1000, 10000 is held, 60000 and 500 are not; both bounds
    // themselves are held.
    return !(minScale > 0 && scale > minScale) && !(maxScale > 0 && scale < maxScale);
}

} // namespace QGVImpl
