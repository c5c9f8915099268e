/*
 * Lets QML read and edit a core list of graphics overlays through Qt's item model interface. Each
 * edit unwraps the QML object to its core object and hands that to the base class, while each read
 * goes the other way, from a row's core element to its wrapper and from there to the value of a
 * role. Role reads and writes share the wrappers that wrapperForRow supplies, and a write ends in
 * roleChanged only when a value was really written.
 */
#include "QmlGraphicsOverlayListModel.h"

#include "QmlGraphicsOverlay.h"

#include <QColor>

// The two member pointers tell the base which core signals mean that an overlay was added or
// removed.
QmlGraphicsOverlayListModel::QmlGraphicsOverlayListModel(
    const std::shared_ptr<QGVImpl::GraphicsOverlayListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::GraphicsOverlayListImpl::graphicsOverlayAdded,
        &QGVImpl::GraphicsOverlayListImpl::graphicsOverlayRemoved, parent)
{
    // The name is what a delegate uses, the number what roleValue and writeRole switch on. A new
    // role needs an enum entry, a name here and a case in both switches; without the case it reads
    // as an invalid QVariant and writes are dropped.
    addRole(MinScaleRole, "minScale");
    addRole(MaxScaleRole, "maxScale");
    addRole(GraphicsOverlayOpacityRole, "graphicsOverlayOpacity");
    addRole(GraphicsOverlayVisibleRole, "graphicsOverlayVisible");
    addRole(SelectionColorRole, "selectionColor");
    addRole(OverlayIdRole, "overlayId");
}

QmlGraphicsOverlayListModel::~QmlGraphicsOverlayListModel() = default;

void QmlGraphicsOverlayListModel::append(QmlGraphicsOverlay *graphicsOverlay)
{
    if (graphicsOverlay)
        appendElement(graphicsOverlay->rtGraphicsOverlayImplSP());
}

void QmlGraphicsOverlayListModel::clear()
{
    clearElements();
}

QmlGraphicsOverlay *QmlGraphicsOverlayListModel::get(int index) const
{
    return QmlGraphicsOverlay::wrapperFor(elementAt(index));
}

void QmlGraphicsOverlayListModel::insert(int index, QmlGraphicsOverlay *graphicsOverlay)
{
    if (graphicsOverlay)
        insertElement(index, graphicsOverlay->rtGraphicsOverlayImplSP());
}

void QmlGraphicsOverlayListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlGraphicsOverlayListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlGraphicsOverlayListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlGraphicsOverlayListModel::contains(QmlGraphicsOverlay *graphicsOverlay) const
{
    // The lookup is by core object, so it does not depend on which wrapper the script holds.
    return graphicsOverlay && containsElement(graphicsOverlay->rtGraphicsOverlayImplSP());
}

void QmlGraphicsOverlayListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlGraphicsOverlayListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlGraphicsOverlayListModel::forEach(const QJSValue &function)
{
    // A default QJSValue is undefined, so the callback gets no object of its own as its instance.
    return forEachElement(function, QJSValue());
}

QObject *QmlGraphicsOverlayListModel::element(int row) const
{
    return get(row);
}

QObject *QmlGraphicsOverlayListModel::wrapperForRow(int row, bool &created) const
{
    // A wrapper made here has no parent, so nothing in Qt's object tree deletes it; created tells
    // the caller that it has this temporary one to dispose of.
    return oneToOneWrapper<QmlGraphicsOverlay>(
        elementAt(row),
        // The wrapper registers itself with its overlay, until it is deleted.
        [](const std::shared_ptr<QGVImpl::GraphicsOverlayImpl> &overlay) {
            return new QmlGraphicsOverlay(overlay, nullptr);
        },
        created);
}

QVariant QmlGraphicsOverlayListModel::roleValue(QObject *wrapper, int role) const
{
    // The cast is unchecked: the wrapper must be non-null and come from wrapperForRow.
    const auto *overlay = static_cast<QmlGraphicsOverlay *>(wrapper);
    switch (role) {
    case MinScaleRole:
        return overlay->minScale();
    case MaxScaleRole:
        return overlay->maxScale();
    case GraphicsOverlayOpacityRole:
        return overlay->opacity();
    case GraphicsOverlayVisibleRole:
        return overlay->isVisible();
    case SelectionColorRole:
        return overlay->selectionColor();
    case OverlayIdRole:
        return overlay->overlayId();
    default:
        return QVariant();
    }
}

void QmlGraphicsOverlayListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *overlay = static_cast<QmlGraphicsOverlay *>(wrapper);
    using O = QmlGraphicsOverlay;
    // Stays false for an unknown role and when the helper reports no write, so neither case tells
    // the views of a change.
    bool written = false;
    switch (role) {
    case MinScaleRole:
        written = writeConvertedWhenChanged(overlay, &O::minScale, &O::setMinScale, value);
        break;
    case MaxScaleRole:
        written = writeConvertedWhenChanged(overlay, &O::maxScale, &O::setMaxScale, value);
        break;
    case GraphicsOverlayOpacityRole:
        written = writeConvertedWhenChanged(overlay, &O::opacity, &O::setOpacity, value);
        break;
    case GraphicsOverlayVisibleRole:
        written = writeConvertedWhenChanged(overlay, &O::isVisible, &O::setVisible, value);
        break;
    case SelectionColorRole:
        written = writeConvertedWhenChanged(overlay, &O::selectionColor, &O::setSelectionColor, value);
        break;
    case OverlayIdRole:
        written = writeConvertedWhenChanged(overlay, &O::overlayId, &O::setOverlayId, value);
        break;
    default:
        break;
    }
    // Comes after the setter, so a view that rereads the role at once gets the new value.
    if (written)
        roleChanged(index, role);
}
