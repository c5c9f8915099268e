/*
 * Exposes a core list of graphics to QML as an editable list model with four writable roles. Edits
 * unwrap graphics to their core objects for the base class, one at a time or, in appendAll, as a
 * whole list. Graphics get a new wrapper per request: get gives its wrapper to the script engine,
 * while wrapperForRow makes one for reading or writing a role. State therefore has to live in the
 * core graphic, not in a wrapper.
 */
#include "QmlGraphicListModel.h"

#include "GraphicImpl.h"
#include "QmlAttributeListModel.h"
#include "QmlGraphic.h"
#include "QmlJavaScriptOwned.h"
#include "QmlUtility.h"

#include <QJSValue>
#include <QJsonValue>

// Teaches the generic conversion how to unwrap a graphic. It must stand before appendAll, because
// a specialization has to be declared before the first use that would instantiate the general
// template. The wrapper must not be null.
template<>
std::shared_ptr<QGVImpl::GraphicImpl> toTypeImplSP<QGVImpl::GraphicImpl, QmlGraphic>(QmlGraphic *wrapper)
{
    return wrapper->rtGraphicImplSP();
}

QmlGraphicListModel::QmlGraphicListModel(
    const std::shared_ptr<QGVImpl::GraphicListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::GraphicListImpl::graphicAdded, &QGVImpl::GraphicListImpl::graphicRemoved, parent)
{
    addRole(SelectedRole, "selected");
    addRole(GraphicVisibleRole, "graphicVisible");
    addRole(ZIndexRole, "zIndex");
    addRole(AttributesRole, "attributes");
}

QmlGraphicListModel::~QmlGraphicListModel() = default;

void QmlGraphicListModel::append(QmlGraphic *graphic)
{
    if (graphic)
        appendElement(graphic->rtGraphicImplSP());
}

void QmlGraphicListModel::appendAll(const QVariant &graphics)
{
    // Without a core list there is nothing to append to, so the conversion of the whole argument
    // is skipped.
    if (!hasList())
        return;
    appendElements(QmlUtility::toImplList<QGVImpl::GraphicImpl, QmlGraphic, QVector<Element>>(graphics));
}

void QmlGraphicListModel::clear()
{
    clearElements();
}

QmlGraphic *QmlGraphicListModel::get(int index) const
{
    // Two calls for the same row give two wrappers over one core graphic, so scripts should
    // compare with contains and not by object identity.
    return javaScriptOwned<QmlGraphic>(elementAt(index));
}

void QmlGraphicListModel::insert(int index, QmlGraphic *graphic)
{
    if (graphic)
        insertElement(index, graphic->rtGraphicImplSP());
}

void QmlGraphicListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlGraphicListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlGraphicListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlGraphicListModel::contains(QmlGraphic *graphic) const
{
    // Looks for the core graphic, which is why any wrapper over it will do.
    return graphic && containsElement(graphic->rtGraphicImplSP());
}

void QmlGraphicListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlGraphicListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlGraphicListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlGraphicListModel::element(int row) const
{
    return get(row);
}

QObject *QmlGraphicListModel::wrapperForRow(int row, bool &created) const
{
    // The new wrapper has no parent and is not given to the script engine; created marks it as
    // made for this call.
    const auto graphic = elementAt(row);
    created = graphic != nullptr;
    return graphic ? new QmlGraphic(graphic, nullptr) : nullptr;
}

QVariant QmlGraphicListModel::roleValue(QObject *wrapper, int role) const
{
    const auto *graphic = static_cast<QmlGraphic *>(wrapper);
    switch (role) {
    case SelectedRole:
        return graphic->isSelected();
    case GraphicVisibleRole:
        return graphic->isVisible();
    case ZIndexRole:
        return graphic->zIndex();
    case AttributesRole:
        // A model of its own, owned by the script engine: it outlives the wrapper made for the call.
        return QVariant::fromValue(graphic->attributes());
    default:
        return QVariant();
    }
}

void QmlGraphicListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *graphic = static_cast<QmlGraphic *>(wrapper);
    using G = QmlGraphic;
    switch (role) {
    case SelectedRole:
        // The raw value is passed on and converted by the helper. When it reports false, nothing
        // was written, and the return keeps roleChanged from announcing a change.
        if (!writeConvertedWhenChanged(graphic, &G::isSelected, &G::setSelected, value))
            return;
        break;
    case GraphicVisibleRole:
        if (!writeConvertedWhenChanged(graphic, &G::isVisible, &G::setVisible, value))
            return;
        break;
    case ZIndexRole:
        if (!writeConvertedWhenChanged(graphic, &G::zIndex, &G::setZIndex, value))
            return;
        break;
    case AttributesRole: {
        // Models made here never reach a script: they go with the call.
        const std::unique_ptr<QmlAttributeListModel> attributes(graphic->attributes());
        // A script object arrives as a script value, which the JSON conversion does not read.
        const QJsonValue json = QJsonValue::fromVariant(
            value.userType() == qMetaTypeId<QJSValue>() ? value.value<QJSValue>().toVariant() : value);
        // Both sides are compared as JSON: with attributes {"a": 1}, writing {"a": 1} again ends
        // here, while {"a": 2} goes on to the write.
        if (!attributes || json == attributes->attributesJson())
            return;
        // The attribute model is destroyed at the end of this block, so it serves only as the way
        // to the graphic's attributes.
        attributes->setAttributesJson(json);
        break;
    }
    default:
        return;
    }
    // Reached only after a write; every case that changes nothing has returned before.
    roleChanged(index, role);
}
