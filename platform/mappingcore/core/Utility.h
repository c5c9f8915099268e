#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QStringList>

// The core's utility messages; under the module's prefix, so its logging switches reach them.
Q_DECLARE_LOGGING_CATEGORY(CATEGORY_UTILITY)

namespace QGVImpl {

// Conversions the core offers its callers. A namesake of the framework's helpers; it stays in this
// namespace so the two never meet.
class Utility
{
public:
    Utility() = delete;

    // Each value as its exact decimal text.
    static QStringList toQStringList(const QList<qint64> &values);
    // Each text read as a decimal 64-bit integer (surrounding blanks allowed). A text that is not one is
    // left out with a warning naming its index: it is never read as 0.
    static QList<qint64> fromQStringList(const QStringList &texts);
    // Whether a scale range (minimum: the largest denominator shown) holds the scale; a bound of 0, NaN
    // or below leaves that side open, and an unknown (NaN) scale is held.
    static bool scaleInRange(double scale, double minScale, double maxScale);
};

} // namespace QGVImpl
