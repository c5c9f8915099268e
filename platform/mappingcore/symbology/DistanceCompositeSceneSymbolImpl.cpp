/*
 * Keeps a list of symbols with camera distance ranges and shows the nearest one as its swatch.
 * Both the natural size and the drawing ask nearestSymbol(), so they agree on which symbol stands
 * for the whole. Reading refills the existing list, and ranges are written back in list order.
 */
#include "DistanceCompositeSceneSymbolImpl.h"

#include "JsonMembers.h"

#include <QJsonArray>
#include <QPainter>

#include <cmath>

namespace QGVImpl {

namespace {

const QString DistanceRangesKey = QStringLiteral("ranges");
const QString DistanceMinKey = QStringLiteral("minDistance");
const QString DistanceMaxKey = QStringLiteral("maxDistance");
const QString DistanceRangeSymbolKey = QStringLiteral("symbol");

// Initialising this constant registers the factory during static initialisation. The name must
// stay equal to what typeName() returns.
const bool distanceKindRegistered = [] {
    SymbolImpl::registerKind(QStringLiteral("distanceCompositeSceneSymbol"),
        [] { return std::make_shared<DistanceCompositeSceneSymbolImpl>(); });
    return true;
}();

} // namespace

DistanceSymbolRangeImpl::DistanceSymbolRangeImpl() = default;
DistanceSymbolRangeImpl::~DistanceSymbolRangeImpl() = default;

QJsonObject DistanceSymbolRangeImpl::toJsonObject() const
{
    QJsonObject json;
    JsonMembers::putDouble(json, DistanceMinKey, m_minDistance);
    JsonMembers::putDouble(json, DistanceMaxKey, m_maxDistance);
    if (m_symbol)
        json.insert(DistanceRangeSymbolKey, m_symbol->toJsonObject());
    return json;
}

// Distances absent from the object become 0. A range without a readable symbol is still returned,
// so it keeps its place in the list although nearestSymbol() passes over it.
std::shared_ptr<DistanceSymbolRangeImpl> DistanceSymbolRangeImpl::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return nullptr;
    QJsonObject object = json.toObject();
    auto range = std::make_shared<DistanceSymbolRangeImpl>();
    range->m_minDistance = JsonMembers::takeDouble(object, DistanceMinKey, 0.0);
    range->m_maxDistance = JsonMembers::takeDouble(object, DistanceMaxKey, 0.0);
    range->m_symbol = JsonMembers::nestedSymbol(object, DistanceRangeSymbolKey);
    return range;
}

DistanceSymbolRangeListImpl::DistanceSymbolRangeListImpl() = default;
DistanceSymbolRangeListImpl::~DistanceSymbolRangeListImpl() = default;

DistanceCompositeSceneSymbolImpl::DistanceCompositeSceneSymbolImpl()
    : m_ranges(std::make_shared<DistanceSymbolRangeListImpl>())
{
    // Counts as a use of the constant, which keeps compilers from warning about it; it has no
    // effect at run time.
    Q_UNUSED(distanceKindRegistered)
}

DistanceCompositeSceneSymbolImpl::~DistanceCompositeSceneSymbolImpl() = default;

// Looks at minDistance alone; maxDistance plays no part. Minimum distances of NaN, 500, 0 and 0,
// all with symbols, pick the NaN range first, then 500, then the first 0, which the second does
// not displace because the comparison is strict.
std::shared_ptr<SymbolImpl> DistanceCompositeSceneSymbolImpl::nearestSymbol() const
{
    std::shared_ptr<SymbolImpl> nearest;
    double nearestDistance = qInf();
    for (const auto &range : m_ranges->elements()) {
        if (!range || !range->symbol())
            continue;
        // A distance that is no number sorts last.
        const double distance = std::isnan(range->minDistance()) ? qInf() : range->minDistance();
        // The test for no symbol yet is needed for a range whose distance counts as infinite: it
        // is not less than the infinite start value, yet must win when it is the only one.
        if (!nearest || distance < nearestDistance) {
            nearest = range->symbol();
            nearestDistance = distance;
        }
    }
    return nearest;
}

QSizeF DistanceCompositeSceneSymbolImpl::naturalSwatchSize() const
{
    const auto nearest = nearestSymbol();
    return nearest ? nearest->naturalSwatchSize() : SymbolImpl::naturalSwatchSize();
}

void DistanceCompositeSceneSymbolImpl::drawSwatch(
    QPainter &painter, const QRectF &rect, const std::shared_ptr<GeometryImpl> &geometry) const
{
    if (const auto nearest = nearestSymbol()) {
        // The nested symbol may change the painter's state, which is put back for the caller.
        painter.save();
        nearest->drawSwatch(painter, rect, geometry);
        painter.restore();
    }
}

QString DistanceCompositeSceneSymbolImpl::typeName() const
{
    return QStringLiteral("distanceCompositeSceneSymbol");
}

void DistanceCompositeSceneSymbolImpl::readMembers(QJsonObject &json)
{
    // Cleared in place, so holders of ranges() see the new content. Entries that are not objects
    // are skipped, and a member that is not an array leaves the list empty.
    m_ranges->clear();
    for (const QJsonValue &entry : json.take(DistanceRangesKey).toArray()) {
        if (auto range = DistanceSymbolRangeImpl::fromJson(entry))
            m_ranges->append(range);
    }
}

void DistanceCompositeSceneSymbolImpl::writeMembers(QJsonObject &json) const
{
    QJsonArray ranges;
    for (const auto &range : m_ranges->elements()) {
        if (range)
            ranges.append(range->toJsonObject());
    }
    json.insert(DistanceRangesKey, ranges);
}

} // namespace QGVImpl
