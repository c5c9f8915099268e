/*
 * Exposes a core list of elevation sources to QML as an editable list model with roles for name,
 * enabled state and type. Edits unwrap the source and go to the base class, which works on the
 * core list. Each source has one shared wrapper, obtained through QmlElevationSourceFactory, so
 * get, element and the role methods all meet the same object. Name and enabled state can be
 * written through a role, while the type can only be read.
 */
#include "QmlElevationSourceListModel.h"

#include "QmlElevationSource.h"
#include "QmlElevationSourceFactory.h"

QmlElevationSourceListModel::QmlElevationSourceListModel(
    const std::shared_ptr<QGVImpl::ElevationSourceListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::ElevationSourceListImpl::elevationSourceAdded,
        &QGVImpl::ElevationSourceListImpl::elevationSourceRemoved, parent)
{
    // An error is announced when it is set, but not when it is cleared.
    setErrorSignal(ErrorSignal::OnlyForError);
    // Sources still loading when they join are followed, so that the end of their loading can
    // update the row and the model's error.
    watchLoading({});
    addRole(NameRole, "name");
    addRole(ElevationSourceEnabledRole, "elevationSourceEnabled");
    addRole(ElevationSourceTypeRole, "elevationSourceType");
}

QmlElevationSourceListModel::~QmlElevationSourceListModel() = default;

void QmlElevationSourceListModel::append(QmlElevationSource *elevationSource)
{
    if (elevationSource)
        appendElement(elevationSource->rtElevationSourceImplSP());
}

void QmlElevationSourceListModel::clear()
{
    clearElements();
}

QmlElevationSource *QmlElevationSourceListModel::get(int index) const
{
    // Goes through the factory and does not construct a wrapper directly, which would break the
    // rule of one wrapper per source.
    return QmlElevationSourceFactory::create(elementAt(index));
}

void QmlElevationSourceListModel::insert(int index, QmlElevationSource *elevationSource)
{
    if (elevationSource)
        insertElement(index, elevationSource->rtElevationSourceImplSP());
}

void QmlElevationSourceListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlElevationSourceListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlElevationSourceListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlElevationSourceListModel::contains(QmlElevationSource *elevationSource) const
{
    // A null argument is simply not contained; the test also guards the dereference after it.
    return elevationSource && containsElement(elevationSource->rtElevationSourceImplSP());
}

void QmlElevationSourceListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlElevationSourceListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlElevationSourceListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlElevationSourceListModel::element(int row) const
{
    return get(row);
}

QObject *QmlElevationSourceListModel::wrapperForRow(int row, bool &created) const
{
    // The wrapper may exist already, so the helper reports through created whether this call had
    // to make it.
    return oneToOneWrapper<QmlElevationSource>(elementAt(row), &QmlElevationSourceFactory::create, created);
}

QVariant QmlElevationSourceListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *source = static_cast<QmlElevationSource *>(wrapper);
    switch (role) {
    case NameRole:
        return source->name();
    case ElevationSourceEnabledRole:
        return source->enabled();
    case ElevationSourceTypeRole:
        // The enum is passed on as a plain int, which QML can compare without knowing the enum
        // type.
        return static_cast<int>(source->elevationSourceType());
    default:
        return QVariant();
    }
}

void QmlElevationSourceListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *source = static_cast<QmlElevationSource *>(wrapper);
    // Writing the name the source already has changes nothing and announces nothing. The setter
    // runs before roleChanged, so whoever reads the row on that signal finds the new name.
    if (role == NameRole && value.toString() != source->name()) {
        source->setName(value.toString());
        roleChanged(index, role);
    } else if (role == ElevationSourceEnabledRole && value.toBool() != source->enabled()) {
        // The value follows QVariant's rules for bool: the text "false" turns an enabled source
        // off, and on a disabled one it never gets here.
        source->setEnabled(value.toBool());
        roleChanged(index, role);
    }
}
