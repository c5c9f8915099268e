/*
 * Presents the maneuvers of a solved route to QML as rows with seven read-only roles. The list is
 * copied into a const member at construction and stays fixed, so the overrides that would edit it
 * do nothing or return false. Role reads in data go straight to the core maneuver of the row,
 * without a wrapper. Scripts that want whole objects use get or forEach, and the base class
 * reaches the same wrappers through element and wrapperForRow, which both call get.
 */
#include "QmlDirectionManeuverListModel.h"

#include "QmlGeometry.h"
#include "QmlGeometryFactory.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRouteResult.h"
#include "RouteResultImpl.h"

QmlDirectionManeuverListModel::QmlDirectionManeuverListModel(
    const QList<std::shared_ptr<QGVImpl::DirectionManeuverImpl>> &maneuvers, QObject *parent)
    : QmlListModel(parent)
    , m_maneuvers(maneuvers)
{
    // These names are what QML delegates bind to, so changing one breaks the QML that uses it.
    addRole(DirectionManeuverTypeRole, QByteArrayLiteral("directionManeuverType"));
    addRole(DirectionTextRole, QByteArrayLiteral("directionText"));
    addRole(DurationRole, QByteArrayLiteral("duration"));
    addRole(EstimatedArrivalTimeRole, QByteArrayLiteral("estimatedArrivalTime"));
    addRole(EstimatedArrivalTimeShiftRole, QByteArrayLiteral("estimatedArrivalTimeShift"));
    addRole(GeometryRole, QByteArrayLiteral("geometry"));
    addRole(LengthRole, QByteArrayLiteral("length"));
}

QmlDirectionManeuverListModel::~QmlDirectionManeuverListModel() = default;

QmlDirectionManeuver *QmlDirectionManeuverListModel::get(int index) const
{
    // The size itself is already outside: with 3 maneuvers, get(2) is the last one and get(3)
    // gives null.
    if (index < 0 || index >= m_maneuvers.size())
        return nullptr;
    return javaScriptOwned<QmlDirectionManeuver>(m_maneuvers.at(index));
}

QJSValue QmlDirectionManeuverListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlDirectionManeuverListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QVariant QmlDirectionManeuverListModel::data(const QModelIndex &index, int role) const
{
    // The order of the tests matters, as at() needs a row inside the list. An invalid index has
    // row -1 and ends here too, and so does an empty pointer, which the cases below would
    // dereference.
    if (index.row() < 0 || index.row() >= m_maneuvers.size() || !m_maneuvers.at(index.row()))
        return QVariant();
    const auto &maneuver = m_maneuvers.at(index.row());
    switch (role) {
    case DirectionTextRole:
        return maneuver->directionText();
    case DirectionManeuverTypeRole:
        return maneuver->directionManeuverType();
    case LengthRole:
        return maneuver->length();
    case DurationRole:
        return maneuver->duration();
    case EstimatedArrivalTimeRole: {
        // An unset time is no value at all, not an invalid date.
        const QDateTime time = maneuver->estimatedArrivalTime();
        return time.isValid() ? QVariant(time) : QVariant();
    }
    case EstimatedArrivalTimeShiftRole:
        return maneuver->estimatedArrivalTimeShift();
    case GeometryRole:
        // The model keeps no geometry wrapper, so the one given out here is left to the script
        // engine to own.
        return QVariant::fromValue(javaScriptOwned(QmlGeometryFactory::create(maneuver->geometry())));
    default:
        return QVariant();
    }
}

bool QmlDirectionManeuverListModel::setData(const QModelIndex &, const QVariant &, int)
{
    return false;
}

Qt::ItemFlags QmlDirectionManeuverListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No editable flag is set, in line with setData, which refuses every write.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool QmlDirectionManeuverListModel::removeRows(int, int, const QModelIndex &)
{
    return false;
}

QObject *QmlDirectionManeuverListModel::element(int row) const
{
    return get(row);
}

QObject *QmlDirectionManeuverListModel::wrapperForRow(int row, bool &created) const
{
    // An empty element or a row outside the list gives null, and created is then false.
    QObject *wrapper = get(row);
    created = wrapper != nullptr;
    return wrapper;
}

QVariant QmlDirectionManeuverListModel::roleValue(QObject *, int) const
{
    // Stays empty because data answers every role itself.
    return QVariant();
}

void QmlDirectionManeuverListModel::writeRole(QObject *, const QModelIndex &, const QVariant &, int) { }

void QmlDirectionManeuverListModel::removeElements(int, int) { }
