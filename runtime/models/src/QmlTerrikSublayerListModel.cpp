/*
 * Gives QML a sublayer list whose rows are read and written through the sublayers' wrappers. An
 * edit of the list takes the core sublayer out of the wrapper and passes it to the inherited
 * helpers; a read or write of a role gets a wrapper for the row first, then lands in roleValue or
 * writeRole. Each sublayer has at most one live wrapper, so wrapperForRow has to tell a reused one
 * from a new one.
 */
#include "QmlTerrikSublayerListModel.h"

#include "QmlError.h"
#include "QmlTerrikSublayer.h"

QmlTerrikSublayerListModel::QmlTerrikSublayerListModel(
    const std::shared_ptr<QGVImpl::TerrikSublayerListImpl> &list, QObject *parent)
    : QmlCoreListModel(list, &QGVImpl::TerrikSublayerListImpl::sublayerAdded,
        &QGVImpl::TerrikSublayerListImpl::sublayerRemoved, parent)
{
    watchLoading({ DefinitionExpressionRole });
    // Role numbers start at Qt::UserRole + 1, so name is 257 and labelsEnabled, the twelfth, is
    // 268. Each role named here also has a case in roleValue.
    addRole(NameRole, "name");
    addRole(SublayerIdRole, "sublayerId");
    addRole(MinScaleRole, "minScale");
    addRole(MaxScaleRole, "maxScale");
    addRole(SublayerTypeRole, "sublayerType");
    addRole(CanChangeVisibilityRole, "canChangeVisibility");
    addRole(SublayerVisibleRole, "sublayerVisible");
    addRole(ShowInLegendRole, "showInLegend");
    addRole(DefinitionExpressionRole, "definitionExpression");
    addRole(SublayerOpacityRole, "sublayerOpacity");
    addRole(ScaleSymbolsRole, "scaleSymbols");
    addRole(LabelsEnabledRole, "labelsEnabled");
}

QmlTerrikSublayerListModel::~QmlTerrikSublayerListModel() = default;

void QmlTerrikSublayerListModel::append(QmlTerrikSublayer *sublayer)
{
    if (sublayer)
        appendElement(sublayer->rtTerrikSublayerImplSP());
}

void QmlTerrikSublayerListModel::clear()
{
    clearElements();
}

QmlTerrikSublayer *QmlTerrikSublayerListModel::get(int index) const
{
    return QmlTerrikSublayerFactory::create(elementAt(index));
}

void QmlTerrikSublayerListModel::insert(int index, QmlTerrikSublayer *sublayer)
{
    if (sublayer)
        insertElement(index, sublayer->rtTerrikSublayerImplSP());
}

void QmlTerrikSublayerListModel::move(int from, int to)
{
    moveElement(from, to);
}

void QmlTerrikSublayerListModel::remove(int index, int count)
{
    removeElements(index, count);
}

void QmlTerrikSublayerListModel::remove(int index)
{
    removeElements(index, 1);
}

bool QmlTerrikSublayerListModel::contains(QmlTerrikSublayer *sublayer) const
{
    // The core sublayer is looked up, not the wrapper, so the answer does not depend on which QML
    // object holds it.
    return sublayer && containsElement(sublayer->rtTerrikSublayerImplSP());
}

void QmlTerrikSublayerListModel::setProperty(int index, const QString &property, const QVariant &value)
{
    setElementProperty(index, property, value);
}

QJSValue QmlTerrikSublayerListModel::forEach(const QJSValue &function, const QJSValue &instance)
{
    return forEachElement(function, instance);
}

QJSValue QmlTerrikSublayerListModel::forEach(const QJSValue &function)
{
    return forEachElement(function, QJSValue());
}

QObject *QmlTerrikSublayerListModel::element(int row) const
{
    return get(row);
}

QObject *QmlTerrikSublayerListModel::wrapperForRow(int row, bool &created) const
{
    const auto sublayer = elementAt(row);
    // This must be worked out before create runs: afterwards the sublayer has a live wrapper in
    // either case, and a new one would be reported as reused. A row outside the list gives no
    // sublayer and leaves created false.
    created = sublayer && !QmlObject::liveOuter(sublayer);
    return QmlTerrikSublayerFactory::create(sublayer);
}

QVariant QmlTerrikSublayerListModel::roleValue(QObject *wrapper, int role) const
{
    // The cast is unchecked and the pointer is used at once, so the caller must pass a wrapper of
    // this model's own kind and never null.
    const auto *sublayer = static_cast<QmlTerrikSublayer *>(wrapper);
    switch (role) {
    case NameRole:
        return sublayer->name();
    case SublayerIdRole:
        return sublayer->id();
    case MinScaleRole:
        return sublayer->minScale();
    case MaxScaleRole:
        return sublayer->maxScale();
    case SublayerTypeRole:
        // The enum travels as a plain number, which QML can compare without the enum type being
        // known to QVariant.
        return static_cast<int>(sublayer->sublayerType());
    case CanChangeVisibilityRole:
        return sublayer->canChangeVisibility();
    case SublayerVisibleRole:
        return sublayer->visible();
    case ShowInLegendRole:
        return sublayer->showInLegend();
    case DefinitionExpressionRole:
        return sublayer->definitionExpression();
    case SublayerOpacityRole:
        return sublayer->opacity();
    case ScaleSymbolsRole:
        return sublayer->scaleSymbols();
    case LabelsEnabledRole:
        return sublayer->labelsEnabled();
    default:
        return QVariant();
    }
}

void QmlTerrikSublayerListModel::writeRole(
    QObject *wrapper, const QModelIndex &index, const QVariant &value, int role)
{
    auto *sublayer = static_cast<QmlTerrikSublayer *>(wrapper);
    switch (role) {
    case SublayerVisibleRole:
        // Writing the value a row already has does nothing: if the sublayer is visible, writing
        // true neither calls the setter nor reports a change. The text "false" counts as false
        // here, because QVariant::toBool reads it so.
        if (value.toBool() != sublayer->visible()) {
            sublayer->setVisible(value.toBool());
            // Reported after the setter, so whoever reads the row again on the signal gets the new
            // value.
            roleChanged(index, role);
        }
        break;
    case ShowInLegendRole:
        if (value.toBool() != sublayer->showInLegend()) {
            sublayer->setShowInLegend(value.toBool());
            roleChanged(index, role);
        }
        break;
    case NameRole: {
        // Only a map image sublayer can be renamed, and the name is set on the core object itself.
        // For another kind, or without a core object, the cast gives null and the write is dropped
        // silently.
        auto *impl = qobject_cast<QGVImpl::TerrikMapImageSublayerImpl *>(sublayer->rtTerrikSublayerImpl());
        if (impl && value.toString() != impl->name()) {
            impl->setName(value.toString());
            roleChanged(index, role);
        }
        break;
    }
    // The other nine roles are read-only through the model, and a write to them reports no change.
    default:
        break;
    }
}
