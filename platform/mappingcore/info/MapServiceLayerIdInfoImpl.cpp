/*
 * Adds the parent, visibility, scales and sublayer ids to an id entry, and converts whole lists of
 * entries. The list stays flat, with the tree expressed only through ids. listFromJson first reads
 * all entries, then works out the sublayer ids of layers that did not state them, from the parent
 * ids of the others.
 */
#include "MapServiceLayerIdInfoImpl.h"

#include "DescriptionJson.h"

#include <QMultiHash>

namespace QGVImpl {

MapServiceLayerIdInfoImpl::MapServiceLayerIdInfoImpl(qint64 infoId, const QString &name)
    : IdInfoImpl(infoId, name, 1)
{ }

MapServiceLayerIdInfoImpl::~MapServiceLayerIdInfoImpl() = default;

void MapServiceLayerIdInfoImpl::readJson(QJsonObject &object)
{
    using namespace DescriptionJson;
    IdInfoImpl::readJson(object);
    m_parentLayerId = takeInt64(object, QStringLiteral("parentId"), -1);
    m_defaultVisible = takeBool(object, QStringLiteral("defaultVisibility"), true);
    m_minScale = takeDouble(object, QStringLiteral("minScale"), 0.0);
    m_maxScale = takeDouble(object, QStringLiteral("maxScale"), 0.0);
    // Set only when the member is present; listFromJson asks hasSublayerIds which layers it still
    // has to fill in.
    if (object.contains(QStringLiteral("sublayerIds")))
        setSublayerIds(takeInt64List(object, QStringLiteral("sublayerIds")));
}

void MapServiceLayerIdInfoImpl::writeJson(QJsonObject &object) const
{
    using namespace DescriptionJson;
    IdInfoImpl::writeJson(object);
    object.insert(QStringLiteral("parentId"), int64Json(m_parentLayerId));
    object.insert(QStringLiteral("defaultVisibility"), m_defaultVisible);
    object.insert(QStringLiteral("minScale"), m_minScale);
    object.insert(QStringLiteral("maxScale"), m_maxScale);
    // Written even when empty, so ids worked out by listFromJson are read as stated ones next
    // time.
    object.insert(QStringLiteral("sublayerIds"), int64ListJson(m_sublayerIds));
}

QList<std::shared_ptr<IdInfoImpl>> MapServiceLayerIdInfoImpl::listFromJson(
    const QJsonValue &array, int listKind)
{
    QList<std::shared_ptr<IdInfoImpl>> list;
    // Anything but an array yields no entries, and so an empty list.
    const QJsonArray entries = array.toArray();
    for (const QJsonValue &entry : entries) {
        if (entry.isObject())
            list.append(IdInfoImpl::fromJsonObject(entry.toObject(), listKind));
    }
    // Children by parent, in listed order; an entry is never its own child.
    QMultiHash<qint64, qint64> children;
    // A full pass of its own, because a child may be listed before or after its parent.
    for (const auto &info : list) {
        if (auto layer = std::dynamic_pointer_cast<MapServiceLayerIdInfoImpl>(info)) {
            // An entry with neither "id" nor "parentId" has -1 for both and is passed over here
            // too.
            if (layer->parentLayerId() != layer->infoId())
                children.insert(layer->parentLayerId(), layer->infoId());
        }
    }
    for (const auto &info : list) {
        auto layer = std::dynamic_pointer_cast<MapServiceLayerIdInfoImpl>(info);
        // Plain id entries have no sublayers, and ids stated in the JSON win over derived ones.
        if (!layer || layer->hasSublayerIds())
            continue;
        // With layers 1 and 2 both under parent 0, values(0) gives 2, 1 and the reversal makes it
        // 1, 2. A layer without children gets an empty list.
        QList<qint64> ids = children.values(layer->infoId());
        // QMultiHash gives the latest insertion first.
        std::reverse(ids.begin(), ids.end());
        layer->setSublayerIds(ids);
    }
    return list;
}

// listKind should be the one used for reading, as entries leave out their kind where it matches;
// null entries are skipped.
QJsonArray MapServiceLayerIdInfoImpl::listJson(const QList<std::shared_ptr<IdInfoImpl>> &list, int listKind)
{
    QJsonArray array;
    for (const auto &info : list) {
        if (info)
            array.append(info->toJsonObject(listKind));
    }
    return array;
}

} // namespace QGVImpl
