#include "QmlSceneViewUtility.h"

#include "SceneViewImpl.h"

#include <cmath>
#include <limits>

namespace {

// 2^64, the first double that no 64-bit count can hold.
constexpr double countLimit = 18446744073709551616.0;

} // namespace

QmlSceneViewUtility::QmlSceneViewUtility(QObject *parent)
    : QmlObject(parent)
{ }

QmlSceneViewUtility::~QmlSceneViewUtility() = default;

double QmlSceneViewUtility::memoryLimit()
{
    const quint64 limit = QGVImpl::SceneViewImpl::memoryLimit();
    const double shown = double(limit);
    // The nearest double of a count below 2^64 may round up to 2^64 itself, which no count holds.
    const quint64 back = shown >= countLimit ? std::numeric_limits<quint64>::max() : quint64(shown);
    if (back != limit) {
        setError(errorWithMessage(QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                                      .arg(QStringLiteral("memoryLimit"))
                                      .arg(limit)
                                      .arg(shown, 0, 'f', 0)));
    }
    return shown;
}

void QmlSceneViewUtility::setMemoryLimit(double limit)
{
    // Casting such a value to an unsigned count is undefined: refuse it instead.
    if (std::isnan(limit) || limit < 0 || limit >= countLimit) {
        setError(errorWithMessage(
            QStringLiteral("Invalid value for property memoryLimit: ") + QString::number(limit, 'g', 17)));
        return;
    }
    const quint64 count = quint64(limit);
    if (count == QGVImpl::SceneViewImpl::memoryLimit())
        return;
    QGVImpl::SceneViewImpl::setMemoryLimit(count);
    emit memoryLimitChanged();
}
