/*
 * Gives QML the tile count and byte size of an estimate, with zeros when there is no core result.
 * The size comes in two forms: text that is exact, and a double that reports an error when it had
 * to round.
 */
#include "QmlEstimateTileCacheSizeResult.h"

#include "ExportTileCacheTaskImpl.h"

#include <cmath>
#include <limits>

QmlEstimateTileCacheSizeResult::QmlEstimateTileCacheSizeResult(
    const std::shared_ptr<QGVImpl::EstimateTileCacheSizeResultImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlEstimateTileCacheSizeResult::~QmlEstimateTileCacheSizeResult() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlEstimateTileCacheSizeResult::rtObjectImplSP() const
{
    return m_impl;
}

int QmlEstimateTileCacheSizeResult::tileCount() const
{
    return m_impl ? m_impl->tileCount() : 0;
}

QString QmlEstimateTileCacheSizeResult::fileSize() const
{
    return QString::number(m_impl ? m_impl->fileSize() : 0);
}

double QmlEstimateTileCacheSizeResult::fileSizeAsInt()
{
    const qint64 size = m_impl ? m_impl->fileSize() : 0;
    // A double holds every whole number only up to 2^53. A size of 9007199254740993 becomes
    // 9007199254740992, the cast back differs, and the error is set. The range test must come
    // first, since casting 2^63 to qint64 is undefined.
    const double rounded = static_cast<double>(size);
    // 2^63 itself is past the 64-bit range: a double that large never gives the size back.
    const bool exact = rounded < 9223372036854775808.0 && static_cast<qint64>(rounded) == size;
    if (!exact) {
        setError(errorWithMessage(QStringLiteral("Overflow detected on property %1: %2 truncated to %3")
                                      .arg(QStringLiteral("fileSizeAsInt"))
                                      .arg(size)
                                      .arg(rounded, 0, 'f', 0)));
    }
    // The rounded value is returned even when the error was set.
    return rounded;
}
