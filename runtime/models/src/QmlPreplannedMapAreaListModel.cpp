/*
 * Presents a fixed set of preplanned map areas to QML, held in the model itself and not in an
 * observed core list. Cells are answered by data() straight from each area's portal item, while
 * get() and forEach() give scripts wrappers of the areas. The content changes only as a whole,
 * through updateAreas().
 */
#include "QmlPreplannedMapAreaListModel.h"

#include "PortalItemImpl.h"
#include "PreplannedMapAreaImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPreplannedMapArea.h"

QmlPreplannedMapAreaListModel::QmlPreplannedMapAreaListModel(QObject *parent)
    : QmlListModel(parent)
{
    addRoles();
}

QmlPreplannedMapAreaListModel::QmlPreplannedMapAreaListModel(
    const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas, QObject *parent)
    : QmlListModel(parent)
    , m_areas(areas)
{
    addRoles();
}

QmlPreplannedMapAreaListModel::~QmlPreplannedMapAreaListModel() = default;

void QmlPreplannedMapAreaListModel::addRoles()
{
    addRole(ItemTitleRole, "itemTitle");
    addRole(ItemIdRole, "itemId");
    addRole(ItemDescriptionRole, "itemDescription");
    addRole(ItemThumbnailUrlRole, "itemThumbnailUrl");
}

QmlPreplannedMapArea *QmlPreplannedMapAreaListModel::get(int index) const
{
    if (index < 0 || index >= m_areas.size())
        return nullptr;
    return javaScriptOwned<QmlPreplannedMapArea>(m_areas.at(index));
}

QObject *QmlPreplannedMapAreaListModel::element(int row) const
{
    return get(row);
}

QObject *QmlPreplannedMapAreaListModel::wrapperForRow(int row, bool &created) const
{
    created = false;
    return get(row);
}

bool QmlPreplannedMapAreaListModel::contains(QmlPreplannedMapArea *area) const
{
    if (!area)
        return false;
    // Compares the shared core pointers, so a wrapper from an earlier get() still matches. Null
    // entries are skipped, because otherwise a wrapper without a core area would equal an empty
    // entry.
    const auto impl = area->rtPreplannedMapAreaImplSP();
    for (const auto &held : m_areas) {
        if (held && held == impl)
            return true;
    }
    return false;
}

QJSValue QmlPreplannedMapAreaListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

void QmlPreplannedMapAreaListModel::updateAreas(
    const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas)
{
    // The assignment must stand between the two reset calls, so that views drop their old indexes
    // and then read the new rows.
    beginResetModel();
    m_areas = areas;
    endResetModel();
    // Sent even when the size stays the same, for example when three areas replace three others.
    // It follows the swap, so a handler reads the new count.
    emit countChanged();
}

QVariant QmlPreplannedMapAreaListModel::data(const QModelIndex &index, int role) const
{
    // Read from the core item, without making wrappers.
    if (index.row() < 0 || index.row() >= m_areas.size() || !m_areas.at(index.row()))
        return QVariant();
    // An area without a portal item keeps its row but gives an invalid value for each role.
    const auto item = m_areas.at(index.row())->portalItem();
    if (!item)
        return QVariant();
    switch (role) {
    case ItemTitleRole:
        return item->title();
    case ItemIdRole:
        return item->itemId();
    case ItemDescriptionRole:
        return item->description();
    case ItemThumbnailUrlRole:
        return item->thumbnailUrl();
    default:
        return QVariant();
    }
}

bool QmlPreplannedMapAreaListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}
