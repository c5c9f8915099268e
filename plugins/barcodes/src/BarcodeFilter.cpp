/*
 * Keeps the scan settings and the info map behind one mutex and hands them to the runnable as a
 * single copy. Setters change the stored value under the lock and emit after releasing it, so a
 * directly connected slot can call a getter without deadlocking on the non-recursive mutex. The
 * threshold and the overlay switches have no fields of their own: they live in the info map, into
 * which the runnable also merges its diagnostics through setInfoValues().
 */
#include "BarcodeFilter.h"

#include "BarcodeFilterRunnable.h"

#include <QMutexLocker>

QSize BarcodeFilter::Settings::aspect() const
{
    // The initial -1 x -1, or a rectangle with just one usable side, falls back to the default for
    // the hints: 50 x 18 with the PDF417 flag, otherwise 1 x 1.
    if (boundingRect.width() > 0 && boundingRect.height() > 0)
        return boundingRect;
    return BarcodeFilter::defaultBoundingRect(decodeHints);
}

BarcodeFilter::BarcodeFilter(QObject *parent)
    : QAbstractVideoFilter(parent)
{
    // Stored in the info map, so a later setInfo() with a map that lacks "threshold" makes it read
    // as 0, not 3.
    setThreshold(3);
}

BarcodeFilter::~BarcodeFilter() = default;

QVideoFilterRunnable *BarcodeFilter::createFilterRunnable()
{
    return new BarcodeFilterRunnable(this);
}

int BarcodeFilter::decodeHints() const
{
    QMutexLocker locker(&m_mutex);
    return m_decodeHints;
}

void BarcodeFilter::setDecodeHints(int decodeHints)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_decodeHints == decodeHints)
            return;
        m_decodeHints = decodeHints;
    }
    emit decodeHintsChanged();
}

QSize BarcodeFilter::defaultBoundingRect() const
{
    return defaultBoundingRect(decodeHints());
}

QSize BarcodeFilter::defaultBoundingRect(int decodeHints)
{
    // A PDF417 symbol is wide and flat.
    if (decodeHints & BarcodeDecoder::DecodeHintPDF_417)
        return QSize(50, 18);
    return QSize(1, 1);
}

QSize BarcodeFilter::boundingRect() const
{
    QMutexLocker locker(&m_mutex);
    return m_boundingRect;
}

void BarcodeFilter::setBoundingRect(const QSize &boundingRect)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_boundingRect == boundingRect)
            return;
        m_boundingRect = boundingRect;
    }
    emit boundingRectChanged();
}

int BarcodeFilter::orientation() const
{
    QMutexLocker locker(&m_mutex);
    return m_orientation;
}

void BarcodeFilter::setOrientation(int orientation)
{
    {
        QMutexLocker locker(&m_mutex);
        if (m_orientation == orientation)
            return;
        m_orientation = orientation;
    }
    emit orientationChanged();
}

QVariantMap BarcodeFilter::info() const
{
    QMutexLocker locker(&m_mutex);
    return m_info;
}

void BarcodeFilter::setInfo(const QVariantMap &info)
{
    {
        QMutexLocker locker(&m_mutex);
        m_info = info;
    }
    emit infoChanged();
}

void BarcodeFilter::setInfoValue(const QString &key, const QVariant &value)
{
    setInfoValues({ { key, value } });
}

// Merges: keys that are not in values keep their entries, unlike setInfo(), which replaces the
// whole map.
void BarcodeFilter::setInfoValues(const QVariantMap &values)
{
    bool changed = false;
    {
        QMutexLocker locker(&m_mutex);
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            auto stored = m_info.find(it.key());
            if (stored != m_info.end() && stored.value() == it.value())
                continue;
            m_info.insert(it.key(), it.value());
            changed = true;
        }
    }
    if (changed)
        emit infoChanged();
}

int BarcodeFilter::infoValueInt(const QString &key, int defaultValue) const
{
    QMutexLocker locker(&m_mutex);
    const auto it = m_info.constFind(key);
    if (it == m_info.cend())
        return defaultValue;
    bool ok = false;
    // A value that does not convert, such as the text "abc", gives the default just as a missing
    // key does.
    const int value = it.value().toInt(&ok);
    return ok ? value : defaultValue;
}

int BarcodeFilter::threshold() const
{
    return infoValueInt(QStringLiteral("threshold"), 0);
}

void BarcodeFilter::setThreshold(int threshold)
{
    if (threshold != this->threshold())
        setInfoValue(QStringLiteral("threshold"), threshold);
}

BarcodeFilter::Settings BarcodeFilter::settings() const
{
    // One lock spans the whole copy, so the fields belong together. The threshold is read straight
    // from the map because threshold() would lock the same mutex again and deadlock.
    QMutexLocker locker(&m_mutex);
    Settings settings;
    settings.decodeHints = m_decodeHints;
    settings.boundingRect = m_boundingRect;
    settings.orientation = m_orientation;
    bool ok = false;
    const int threshold = m_info.value(QStringLiteral("threshold")).toInt(&ok);
    settings.threshold = ok ? threshold : 0;
    settings.showGrey = m_info.value(QStringLiteral("showGrey")).toBool();
    settings.showCorners = m_info.value(QStringLiteral("showCorners")).toBool();
    settings.showClipRect = m_info.value(QStringLiteral("showClipRect")).toBool();
    return settings;
}
