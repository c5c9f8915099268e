/*
 * Presents a core list of layers to QML as rows with thirteen roles, eight of them writable. Edits
 * unwrap a layer to its core object and go to the base class; reads and role writes go through the
 * layer's wrapper, which QmlLayerFactory makes when there is none yet. get() and getInternal()
 * reach the same wrapper, but only the second reports whether it was made for the call. Load
 * failures appear as a number in a role, separate from the model's own error.
 */
#include "QmlLayerListModel.h"

#include "QmlError.h"
#include "QmlLayer.h"

#include <memory>

QmlLayerListModel::QmlLayerListModel(const std::shared_ptr<QGVImpl::LayerListImpl> &list, QObject *parent)
    : QmlCoreListModel(
        list, &QGVImpl::LayerListImpl::layerAdded, &QGVImpl::LayerListImpl::layerRemoved, parent)
{
    setErrorSignal(ErrorSignal::OnlyForError);
    watchLoading({});
    // These names are the script's view of the Role enum. A role listed here but missing from
    // writeRole, such as loadStatus or attribution, can be read but not written.
    addRole(NameRole, "name");
    addRole(DescriptionRole, "description");
    addRole(LayerVisibleRole, "layerVisible");
    addRole(CanChangeVisibilityRole, "canChangeVisibility");
    addRole(LoadErrorRole, "loadError");
    addRole(LoadStatusRole, "loadStatus");
    addRole(LayerTypeRole, "layerType");
    addRole(AttributionRole, "attribution");
    addRole(ShowInLegendRole, "showInLegend");
    addRole(LayerIdRole, "layerId");
    addRole(MinScaleRole, "minScale");
    addRole(MaxScaleRole, "maxScale");
    addRole(LayerOpacityRole, "layerOpacity");
}

QmlLayerListModel::~QmlLayerListModel() = default;

void QmlLayerListModel::append(QmlLayer *layer)
{
    if (layer)
        appendElement(layer->rtLayerImplSP());
}

void QmlLayerListModel::clear()
{
    clearElements();
}

QmlLayer *QmlLayerListModel::get(int index) const
{
    // Goes through the factory, not a constructor, because the wrapper's class depends on the kind
    // of layer.
    return QmlLayerFactory::create(elementAt(index));
}

void QmlLayerListModel::insert(int index, QmlLayer *layer)
{
    if (layer)
        insertElement(index, layer->rtLayerImplSP());
}

void QmlLayerListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlLayerListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlLayerListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlLayerListModel::contains(QmlLayer *layer) const
{
    // Compares by core object, and the null test comes first because the wrapper is dereferenced
    // to get it.
    return layer && containsElement(layer->rtLayerImplSP());
}

void QmlLayerListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlLayerListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlLayerListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QmlLayer *QmlLayerListModel::getInternal(int index, bool &created) const
{
    // Uses the same factory as get(), so both give the same class of wrapper for a layer.
    return oneToOneWrapper<QmlLayer>(elementAt(index), &QmlLayerFactory::create, created);
}

QObject *QmlLayerListModel::element(int row) const
{
    return get(row);
}

QObject *QmlLayerListModel::wrapperForRow(int row, bool &created) const
{
    return getInternal(row, created);
}

namespace {

// The code of the layer's error, else of its load error; -1 when it has neither. A wrapper made for the
// read has no error of its own, so the load error also speaks for a layer that failed without one.
int loadErrorCode(const QmlLayer *layer)
{
    // The error object is handed to this function, and the unique_ptr deletes it once the code has
    // been read. Without that, each read of the role would leave one behind.
    if (const std::unique_ptr<QmlError> error { layer->error() })
        return error->code();
    const auto impl = layer->rtLayerImplSP();
    return impl && impl->loadError() ? impl->loadError()->code() : -1;
}

} // namespace

QVariant QmlLayerListModel::roleValue(QObject *wrapper, int role) const
{
    // Unchecked cast: the wrapper must be a non-null QmlLayer, as wrapperForRow gives for a layer
    // kind that has one.
    const auto *layer = static_cast<QmlLayer *>(wrapper);
    switch (role) {
    case NameRole:
        return layer->name();
    case DescriptionRole:
        return layer->description();
    case LayerVisibleRole:
        return layer->visible();
    case CanChangeVisibilityRole:
        return layer->canChangeVisibility();
    case LoadErrorRole:
        return loadErrorCode(layer);
    case LoadStatusRole:
        // The enums here leave as plain ints, so a delegate compares them with numbers.
        return static_cast<int>(layer->loadStatus());
    case LayerTypeRole:
        return static_cast<int>(layer->layerType());
    case AttributionRole:
        return layer->attribution();
    case ShowInLegendRole:
        return layer->showInLegend();
    case LayerIdRole:
        return layer->layerId();
    case MinScaleRole:
        return layer->minScale();
    case MaxScaleRole:
        return layer->maxScale();
    case LayerOpacityRole:
        return layer->opacity();
    default:
        return QVariant();
    }
}

void QmlLayerListModel::writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *layer = static_cast<QmlLayer *>(wrapper);
    // Exact comparisons: any other number is a change.
    const auto write = [&](auto current, auto wanted, auto setter) {
        // An equal value calls no setter and tells no view. If minScale is 5000, writing 5000 does
        // nothing, while writing 4999.5 calls setMinScale and then roleChanged. NaN differs even
        // from itself, so it counts as a change every time.
        if (wanted != current) {
            (layer->*setter)(wanted);
            // After the setter, so that views reading the role again see the new value.
            roleChanged(index, role);
        }
    };
    // QVariant conversions do not fail loudly: text that is no number, such as "abc", turns into 0
    // for a scale and is then compared and written like any other 0.
    switch (role) {
    case NameRole:
        write(layer->name(), value.toString(), &QmlLayer::setName);
        break;
    case DescriptionRole:
        write(layer->description(), value.toString(), &QmlLayer::setDescription);
        break;
    case LayerVisibleRole:
        write(layer->visible(), value.toBool(), &QmlLayer::setVisible);
        break;
    case ShowInLegendRole:
        write(layer->showInLegend(), value.toBool(), &QmlLayer::setShowInLegend);
        break;
    case LayerIdRole:
        write(layer->layerId(), value.toString(), &QmlLayer::setLayerId);
        break;
    case MinScaleRole:
        write(layer->minScale(), value.toDouble(), &QmlLayer::setMinScale);
        break;
    case MaxScaleRole:
        write(layer->maxScale(), value.toDouble(), &QmlLayer::setMaxScale);
        break;
    case LayerOpacityRole:
        write(layer->opacity(), value.toFloat(), &QmlLayer::setOpacity);
        break;
    // Read-only and unknown roles end here, with no setter called and no signal.
    default:
        break;
    }
}
