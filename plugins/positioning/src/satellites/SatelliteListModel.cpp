/*
 * Turns lists of satellites from a positioning source into rows, one object per identifier, and
 * keeps the object of a satellite that stays from one update to the next. An in-view update drops
 * the identifiers that left, updates or adds the others, sorts the rows and then emits those in
 * use; refreshInUse takes such a list and makes it the whole content of its model. Row objects,
 * script values and both identifier sets are tied together only by the satellite identifier.
 */
#include "SatelliteListModel.h"

#include "SatelliteInfo.h"

#include <QDebug>
#include <QGeoSatelliteInfoSource>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {

QSet<int> identifiersOf(const QList<QGeoSatelliteInfo> &satellites)
{
    QSet<int> identifiers;
    identifiers.reserve(satellites.size());
    for (const QGeoSatelliteInfo &satellite : satellites)
        identifiers.insert(satellite.satelliteIdentifier());
    return identifiers;
}

// An invalid QVariant reaches QML as undefined, so a delegate can tell an angle that is not known
// from a real 0 degrees, which passes through as a number.
QVariant unlessNaN(double value)
{
    return std::isnan(value) ? QVariant() : QVariant(value);
}

} // namespace

SatelliteListModel::SatelliteListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

SatelliteListModel::SatelliteListModel(QGeoSatelliteInfoSource *source, QObject *parent)
    : QAbstractListModel(parent)
{
    setSource(source);
}

SatelliteListModel::~SatelliteListModel() = default;

void SatelliteListModel::setSource(QGeoSatelliteInfoSource *source)
{
    // Cuts every connection from the old source to this model, so setting the same source twice
    // does not run the slots twice per update. The guard covers both no source yet and one already
    // destroyed, since the QPointer is null in either case.
    if (m_source)
        m_source->disconnect(this);
    m_source = source;
    if (!source)
        return;
    connect(source, &QGeoSatelliteInfoSource::satellitesInViewUpdated, this,
        &SatelliteListModel::onSatellitesInViewUpdated);
    connect(source, &QGeoSatelliteInfoSource::satellitesInUseUpdated, this,
        &SatelliteListModel::onSatellitesInUseUpdated);
}

void SatelliteListModel::setEngine(QQmlEngine *engine)
{
    if (engine == m_engine)
        return;
    // Without this the end of a previous engine would still empty the model after it moved to
    // another one. On the first call the connection is empty and disconnecting it does nothing.
    QObject::disconnect(m_engineConnection);
    m_engine = engine;
    if (!engine)
        return;
    // The engine deletes the rows it owns as it goes: forget every row with it, untouched (rows the
    // model owns stay its children until it goes).
    m_engineConnection = connect(engine, &QObject::destroyed, this, [this]() {
        beginResetModel();
        const int before = m_entries.size();
        m_entries.clear();
        m_scriptValues.clear();
        m_knownIdentifiers.clear();
        m_inUseIdentifiers.clear();
        endResetModel();
        if (before != 0)
            emit countChanged();
    });
}

int SatelliteListModel::rowCount(const QModelIndex &parent) const
{
    // A list: its rows have no children.
    return parent.isValid() ? 0 : m_entries.size();
}

QVariant SatelliteListModel::data(const QModelIndex &index, int role) const
{
    // An index of another model, such as a proxy's, is refused even if its row number would fit
    // here.
    if (index.row() < 0 || index.column() < 0 || index.model() != this)
        return {};
    if (index.row() >= m_entries.size()) {
        qWarning() << "SatelliteModel: Index out of bound";
        return {};
    }
    const SatelliteInfo *entry = m_entries.at(index.row());
    switch (role) {
    case IdentifierRole:
        return entry->satelliteIdentifier();
    case InUseRole:
        // Answered from the identifier set and not from the row object, so an in-use update shows
        // here without touching the rows.
        return m_inUseIdentifiers.contains(entry->satelliteIdentifier());
    case SignalStrengthRole:
        return entry->signalStrength();
    case ElevationRole:
        return unlessNaN(entry->elevation());
    case AzimuthRole:
        return unlessNaN(entry->azimuth());
    default:
        return {};
    }
}

QHash<int, QByteArray> SatelliteListModel::roleNames() const
{
    return {
        { IdentifierRole, "satelliteIdentifier" },
        { InUseRole, "isInUse" },
        { SignalStrengthRole, "signalStrength" },
        { ElevationRole, "elevation" },
        { AzimuthRole, "azimuth" },
    };
}

Qt::ItemFlags SatelliteListModel::flags(const QModelIndex &index) const
{
    // The root has no flags, as views and proxies expect of a list.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
}

SatelliteInfo *SatelliteListModel::get(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return nullptr;
    return m_entries.at(index);
}

void SatelliteListModel::clear()
{
    beginResetModel();
    for (SatelliteInfo *entry : qAsConst(m_entries))
        releaseEntry(entry);
    m_entries.clear();
    m_scriptValues.clear();
    m_knownIdentifiers.clear();
    m_inUseIdentifiers.clear();
    endResetModel();
}

SatelliteInfo *SatelliteListModel::makeEntry(const QGeoSatelliteInfo &satellite, bool inUse)
{
    auto entry = new SatelliteInfo(satellite, inUse);
    if (m_engine) {
        // Script ownership lets the engine collect the object only while it has no parent, so none
        // is set in this branch. The script value stored next is the reference that keeps the row
        // from being collected.
        QQmlEngine::setObjectOwnership(entry, QQmlEngine::JavaScriptOwnership);
        m_scriptValues.insert(satellite.satelliteIdentifier(), m_engine->newQObject(entry));
    } else {
        // No engine to own it: the model does.
        entry->setParent(this);
    }
    return entry;
}

void SatelliteListModel::releaseEntry(SatelliteInfo *entry)
{
    // Rows the engine owns go with their script value; the others are the model's.
    if (entry->parent() == this)
        delete entry;
}

int SatelliteListModel::indexOf(int identifier) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i)->satelliteIdentifier() == identifier)
            return i;
    }
    return -1;
}

void SatelliteListModel::onSatellitesInViewUpdated(const QList<QGeoSatelliteInfo> &satellites)
{
    const int before = m_entries.size();
    const QSet<int> identifiers = identifiersOf(satellites);
    // With 3, 7 and 12 known and 7, 12 and 20 reported, only 3 is stale: its row goes, 7 and 12
    // are updated in their objects, and 20 gets a new one.
    const QSet<int> stale = m_knownIdentifiers - identifiers;
    // A satellite that returns to view later does not come back marked as in use. Identifiers not
    // yet seen in view are not stale and stay in the set, so an in-use update that arrives first
    // still counts.
    m_inUseIdentifiers -= stale;

    beginResetModel();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (stale.contains((*it)->satelliteIdentifier())) {
            m_scriptValues.remove((*it)->satelliteIdentifier());
            releaseEntry(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (const QGeoSatelliteInfo &satellite : satellites) {
        const int identifier = satellite.satelliteIdentifier();
        const bool inUse = m_inUseIdentifiers.contains(identifier);
        // Looked up again for each satellite, after the earlier ones were appended, so an
        // identifier listed twice updates its row and does not make a second one.
        const int row = indexOf(identifier);
        if (row >= 0)
            m_entries.at(row)->update(satellite, inUse);
        else
            m_entries.append(makeEntry(satellite, inUse));
    }
    // New rows were appended at the end, so the order by identifier has to be restored before the
    // reset ends and views read the rows.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const SatelliteInfo *a, const SatelliteInfo *b) {
        return a->satelliteIdentifier() < b->satelliteIdentifier();
    });
    m_knownIdentifiers = identifiers;
    endResetModel();

    // One satellite leaving while another arrives keeps the count, and then only the reset tells
    // views of the change.
    if (m_entries.size() != before)
        emit countChanged();

    // Collected after the sort, so the receiver gets the satellites in use in identifier order.
    QList<QGeoSatelliteInfo> inUse;
    for (const SatelliteInfo *entry : qAsConst(m_entries)) {
        if (m_inUseIdentifiers.contains(entry->satelliteIdentifier()))
            inUse.append(entry->info());
    }
    emit resetSatellitesInUse(inUse);
}

void SatelliteListModel::onSatellitesInUseUpdated(const QList<QGeoSatelliteInfo> &satellites)
{
    // A reset makes views read the in-use role again for every row. The row objects are left alone
    // here; the next in-view update hands them their flag.
    beginResetModel();
    m_inUseIdentifiers = identifiersOf(satellites);
    endResetModel();
}

void SatelliteListModel::refreshInUse(const QList<QGeoSatelliteInfo> &inUseList)
{
    const int before = m_entries.size();
    const QSet<int> identifiers = identifiersOf(inUseList);

    // Inside a reset, so that views see the rows that change while the count stays.
    beginResetModel();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!identifiers.contains((*it)->satelliteIdentifier())) {
            m_scriptValues.remove((*it)->satelliteIdentifier());
            releaseEntry(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    // Rows that stay keep their place and new ones go to the end: rows 5 and 9 with a list of 5
    // and 7 become 5 and 7.
    for (const QGeoSatelliteInfo &satellite : inUseList) {
        const int row = indexOf(satellite.satelliteIdentifier());
        if (row >= 0) {
            m_entries.at(row)->update(satellite);
        } else {
            m_entries.append(makeEntry(satellite, true));
            m_knownIdentifiers.insert(satellite.satelliteIdentifier());
        }
    }
    // Every row of this model is in use.
    m_inUseIdentifiers = identifiers;
    endResetModel();

    if (m_entries.size() != before)
        emit countChanged();
}
