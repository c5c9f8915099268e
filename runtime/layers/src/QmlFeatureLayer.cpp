/*
 * Wraps a feature layer for QML: table, item, renderer, labels, popups, selection and time
 * settings. Property calls pass to the implementation, and the setters emit the change signals.
 * The two selection queries run as tasks whose id, status and result are kept here: a method
 * starts the task and returns its id, and handlers connected in the constructor take the result if
 * the id matches. Table, item and service layer id can be set only until the layer is loaded.
 * Objects declared inside the layer are routed to the matching setter, except that label
 * definitions wait for componentComplete.
 */
#include "QmlFeatureLayer.h"

#include "FeatureImpl.h"
#include "FeatureLayerImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureTableImpl.h"
#include "ItemImpl.h"
#include "LabelDefinitionImpl.h"
#include "LayerScenePropertiesImpl.h"
#include "QmlFeature.h"
#include "QmlFeatureQueryResult.h"
#include "QmlFeatureTable.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLabelDefinition.h"
#include "QmlLabelDefinitionListModel.h"
#include "QmlLayerSceneProperties.h"
#include "QmlQueryParameters.h"
#include "QmlRenderer.h"
#include "QmlRendererFactory.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikSublayer.h"
#include "QmlTimeExtent.h"
#include "QmlTimeValue.h"
#include "QmlUtility.h"
#include "RendererImpl.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

// Defined beside the feature table, which converts feature lists too.
template<>
std::shared_ptr<QGVImpl::FeatureImpl> toTypeImplSP<QGVImpl::FeatureImpl, QmlFeature>(QmlFeature *wrapper);

QmlFeatureLayer::QmlFeatureLayer(QObject *parent)
    : QmlFeatureLayer(std::make_shared<QGVImpl::FeatureLayerImpl>(), parent)
{ }

// Both constructors end up here, so the signals are connected once for a new and for an adopted
// implementation. The impl must be a FeatureLayerImpl, since the accessors cast to it without a
// check.
QmlFeatureLayer::QmlFeatureLayer(const std::shared_ptr<QGVImpl::LayerImpl> &impl, QObject *parent)
    : QmlLayer(impl, parent)
{
    connectFeatureLayerSignals();
}

QmlFeatureLayer::~QmlFeatureLayer() = default;

// Passing this as the context object ends the connections when the wrapper is destroyed, so the
// lambdas do not run on a dead object. Without an implementation nothing is connected.
void QmlFeatureLayer::connectFeatureLayerSignals()
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl)
        return;
    // A completion counts only for the task that is running: a late one of a cancelled task changes nothing.
    connect(impl, &QGVImpl::FeatureLayerImpl::selectedFeaturesCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
            if (taskId != m_selectedFeaturesTask)
                return;
            // Id, result and status are all updated before the signal goes out, so a QML handler
            // reads a finished state and can start the next query from within the handler.
            m_selectedFeaturesTask = QUuid();
            m_selectedFeaturesResult = result;
            m_selectedFeaturesStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
            emit selectedFeaturesStatusChanged();
        });
    // The same steps for the query started by selectFeaturesWithQuery. Each operation has its own
    // id, result and status, so the two can run side by side without taking each other's results.
    connect(impl, &QGVImpl::FeatureLayerImpl::selectFeaturesCompleted, this,
        [this](const QUuid &taskId, const std::shared_ptr<QGVImpl::FeatureQueryResultImpl> &result) {
            if (taskId != m_selectFeaturesTask)
                return;
            m_selectFeaturesTask = QUuid();
            m_selectFeaturesResult = result;
            m_selectFeaturesStatus = QmlEnums::TaskStatus::TaskStatusCompleted;
            emit selectFeaturesStatusChanged();
        });
    QmlTimeAwareProperties::connectSignals(this, impl);
}

QGVImpl::FeatureLayerImpl *QmlFeatureLayer::rtFeatureLayerImpl()
{
    return static_cast<QGVImpl::FeatureLayerImpl *>(rtLayerImpl());
}

const QGVImpl::FeatureLayerImpl *QmlFeatureLayer::rtFeatureLayerImpl() const
{
    return static_cast<const QGVImpl::FeatureLayerImpl *>(rtLayerImpl());
}

std::shared_ptr<QGVImpl::FeatureLayerImpl> QmlFeatureLayer::rtFeatureLayerImplSP()
{
    return std::static_pointer_cast<QGVImpl::FeatureLayerImpl>(rtLayerImplSP());
}

std::shared_ptr<QGVImpl::FeatureLayerImpl> QmlFeatureLayer::rtFeatureLayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::FeatureLayerImpl>(rtLayerImplSP());
}

// The const accessor yields a pointer to const, while the time code expects one it can modify; the
// cast bridges the two. A null implementation stays null.
QGVImpl::TimeAwareImpl *QmlFeatureLayer::rtTimeAwareImpl() const
{
    return const_cast<QGVImpl::FeatureLayerImpl *>(rtFeatureLayerImpl());
}

// Adds the label definitions that objectAppend held back while QML was building the layer. Two
// definitions declared in the layer are appended here in the order in which they arrived.
void QmlFeatureLayer::componentComplete()
{
    QmlObject::componentComplete();
    if (m_pendingLabelDefinitions.isEmpty())
        return;
    // Takes the list out of the member before the loop, so the pending list is already empty while
    // the model is being filled.
    const auto pending = std::exchange(m_pendingLabelDefinitions, {});
    for (QmlLabelDefinition *definition : pending)
        labelDefinitions()->append(definition);
}

bool QmlFeatureLayer::cancelTask(const QString &taskId)
{
    return QmlLayerContent::cancelTask(taskId);
}

// Extends the base's announcement with the time properties, so that bindings on those are
// evaluated again too.
void QmlFeatureLayer::emitLoadablePropertiesChanged()
{
    QmlLayer::emitLoadablePropertiesChanged();
    emitTimePropertiesChanged();
}

// The implementation is itself a popup source, so this needs no separate object. The implicit
// conversion also adjusts the pointer to the right base part.
QGVImpl::PopupSourceImpl *QmlFeatureLayer::rtPopupSourceImpl()
{
    return rtFeatureLayerImpl();
}

const QGVImpl::PopupSourceImpl *QmlFeatureLayer::rtPopupSourceImpl() const
{
    return rtFeatureLayerImpl();
}

// The converted pointer shares ownership with the layer's own, so holding the popup source keeps
// the whole layer implementation alive.
std::shared_ptr<QGVImpl::PopupSourceImpl> QmlFeatureLayer::rtPopupSourceImplSP()
{
    return rtFeatureLayerImplSP();
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlFeatureLayer::rtPopupSourceImplSP() const
{
    return rtFeatureLayerImplSP();
}

bool QmlFeatureLayer::popupEnabled() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl && impl->popupEnabled();
}

// An unchanged value returns early and sends no signal, which also stops two properties bound to
// each other from updating forever.
void QmlFeatureLayer::setPopupEnabled(bool enabled)
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl || impl->popupEnabled() == enabled)
        return;
    impl->setPopupEnabled(enabled);
    emit popupEnabledChanged();
}

// Builds a new wrapper on each read, owned by JavaScript. Two reads give different QML objects
// over the same definition, so compare their contents and not the objects.
QmlPopupDefinition *QmlFeatureLayer::popupDefinition() const
{
    const auto *impl = rtFeatureLayerImpl();
    if (!impl || !impl->popupDefinition())
        return nullptr;
    return javaScriptOwned(new QmlPopupDefinition(impl->popupDefinition(), nullptr));
}

// Null is passed on to remove the definition. There is no comparison with the current one, so the
// signal is sent even when the same definition is set again.
void QmlFeatureLayer::setPopupDefinition(QmlPopupDefinition *definition)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->setPopupDefinition(definition ? definition->rtPopupDefinitionImplSP() : nullptr);
    emit popupDefinitionChanged();
}

QmlFeatureTable *QmlFeatureLayer::featureTable() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? QmlFeatureTableFactory::create(impl->featureTable()) : nullptr;
}

// Null is ignored, unlike in setItem, so a table can be exchanged before loading but not taken
// away.
void QmlFeatureLayer::setFeatureTable(QmlFeatureTable *table)
{
    if (!table)
        return;
    if (refuseWhenLoaded("void QmlFeatureLayer::setFeatureTable(QmlFeatureTable*)",
            QStringLiteral("Cannot set feature table on a feature layer after it's loaded")))
        return;
    if (auto *impl = rtFeatureLayerImpl()) {
        impl->setFeatureTable(table->rtFeatureTableImplSP());
        // The link is made in both directions: the layer learns its table above, and the table
        // learns its layer here. Dropping this half would leave the table without a reference to
        // the layer.
        if (table->rtFeatureTableImplSP())
            table->rtFeatureTableImplSP()->setFeatureLayer(rtFeatureLayerImplSP());
    }
    emit featureTableChanged();
}

void QmlFeatureLayer::setItem(QmlTerrikItem *item)
{
    if (refuseWhenLoaded("void QmlFeatureLayer::setItem(QmlTerrikItem*)",
            QStringLiteral("Cannot set item on a feature layer after it's loaded")))
        return;
    // The previous item must be let go first; otherwise a later change in it would put that item
    // back in place of the new one.
    disconnect(m_itemConnection);
    if (item) {
        // The item wrapper can report a change to its underlying object after it was assigned. The
        // layer then fetches the implementation pointer again, so it does not keep working with
        // the earlier one.
        m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, item] {
            if (auto *impl = rtFeatureLayerImpl())
                impl->setItem(item->rtTerrikItemImplSP());
            emit itemChanged();
        });
    }
    if (auto *impl = rtFeatureLayerImpl())
        impl->setItem(item ? item->rtTerrikItemImplSP() : nullptr);
    emit itemChanged();
}

// The id as decimal text, for instance "3" for 3. Text carries the full 64-bit range, and a null
// string means there is no implementation.
QString QmlFeatureLayer::serviceLayerId() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? QString::number(impl->serviceLayerId()) : QString();
}

// Shared last step of both id setters. One stored number backs the text and the numeric property,
// so both signals are needed to refresh bindings on either. The callers have already checked that
// the layer may still be changed.
void QmlFeatureLayer::setServiceLayerIdValue(qint64 id)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->setServiceLayerId(id);
    emit serviceLayerIdChanged();
    emit serviceLayerIdAsIntChanged();
}

void QmlFeatureLayer::setServiceLayerId(const QString &id)
{
    if (refuseWhenLoaded("void QmlFeatureLayer::setServiceLayerId(QString)",
            QStringLiteral("Cannot set service feature ID on a feature layer after it's loaded")))
        return;
    setServiceLayerIdValue(QmlTerrikSublayer::idFromText(id));
}

// The id is a 64-bit integer, while a double holds consecutive whole numbers exactly only up to
// 9007199254740992. Larger ids are better read through serviceLayerId.
double QmlFeatureLayer::serviceLayerIdAsInt() const
{
    const auto *impl = rtFeatureLayerImpl();
    if (!impl)
        return 0.0;
    return QmlTerrikSublayer::idAsDouble(
        const_cast<QmlFeatureLayer *>(this), impl->serviceLayerId(), "serviceLayerIdAsInt");
}

void QmlFeatureLayer::setServiceLayerIdAsInt(double id)
{
    if (refuseWhenLoaded("void QmlFeatureLayer::setServiceLayerIdAsInt(double)",
            QStringLiteral("Cannot set service feature ID on a feature layer after it's loaded")))
        return;
    qint64 value = 0;
    // A number that idFromNumber rejects leaves the current id in place and sends no signal.
    if (QmlTerrikSublayer::idFromNumber(id, &value))
        setServiceLayerIdValue(value);
}

quint32 QmlFeatureLayer::refreshInterval() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? static_cast<quint32>(impl->refreshInterval()) : 0;
}

// The comparison uses this class's own getter, so it is made on the unsigned value that QML sees.
// With 5000 stored, setting 5000 does nothing, while 6000 is written and signalled.
void QmlFeatureLayer::setRefreshInterval(quint32 interval)
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl || refreshInterval() == interval)
        return;
    impl->setRefreshInterval(interval);
    emit refreshIntervalChanged();
}

QString QmlFeatureLayer::definitionExpression() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? impl->definitionExpression() : QString();
}

void QmlFeatureLayer::setDefinitionExpression(const QString &expression)
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl || impl->definitionExpression() == expression)
        return;
    impl->setDefinitionExpression(expression);
    emit definitionExpressionChanged();
}

bool QmlFeatureLayer::labelsEnabled() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl && impl->labelsEnabled();
}

void QmlFeatureLayer::setLabelsEnabled(bool enabled)
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl || impl->labelsEnabled() == enabled)
        return;
    impl->setLabelsEnabled(enabled);
    emit labelsEnabledChanged();
}

// The factory chooses the wrapper for the implementation's renderer, so the QML type returned can
// vary with the renderer in use.
QmlRenderer *QmlFeatureLayer::renderer() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? QmlRendererFactory::create(impl->renderer()) : nullptr;
}

// A null renderer is passed on as null, which is a different request from resetRenderer. The
// signal follows in either case, without comparing old and new.
void QmlFeatureLayer::setRenderer(QmlRenderer *renderer)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->setRenderer(renderer ? renderer->rtRendererImplSP() : nullptr);
    emit rendererChanged();
}

void QmlFeatureLayer::resetRenderer()
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->resetRenderer();
    emit rendererChanged();
}

QmlEnums::FeatureRenderingMode QmlFeatureLayer::renderingMode() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? static_cast<QmlEnums::FeatureRenderingMode>(impl->renderingMode())
                : QmlEnums::FeatureRenderingMode::FeatureRenderingModeAutomatic;
}

// The mode is converted by its number in both directions, so the QML enum and the runtime enum
// must keep equal values for equal modes.
void QmlFeatureLayer::setRenderingMode(QmlEnums::FeatureRenderingMode mode)
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl || renderingMode() == mode)
        return;
    impl->setRenderingMode(static_cast<Qelvo::TerrikRuntime::FeatureRenderingMode>(mode));
    emit renderingModeChanged();
}

// Like popupDefinition, this makes a fresh wrapper per read. Edits made through it go to the
// shared scene properties, but the wrapper itself is not kept here.
QmlLayerSceneProperties *QmlFeatureLayer::sceneProperties() const
{
    const auto *impl = rtFeatureLayerImpl();
    if (!impl || !impl->sceneProperties())
        return nullptr;
    return javaScriptOwned(new QmlLayerSceneProperties(impl->sceneProperties(), nullptr));
}

void QmlFeatureLayer::setSceneProperties(QmlLayerSceneProperties *properties)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->setSceneProperties(properties ? properties->rtLayerScenePropertiesImplSP() : nullptr);
    emit scenePropertiesChanged();
}

// Without an implementation the result is a default QColor, which is an invalid color and not
// black.
QColor QmlFeatureLayer::selectionColor() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? impl->selectionColor() : QColor();
}

void QmlFeatureLayer::setSelectionColor(const QColor &color)
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl || impl->selectionColor() == color)
        return;
    impl->setSelectionColor(color);
    emit selectionColorChanged();
}

double QmlFeatureLayer::selectionWidth() const
{
    const auto *impl = rtFeatureLayerImpl();
    return impl ? impl->selectionWidth() : 0.0;
}

void QmlFeatureLayer::setSelectionWidth(double width)
{
    auto *impl = rtFeatureLayerImpl();
    // The double negation amounts to an equality test: with 3.0 stored, setting 3.0 returns here.
    // A NaN differs from everything, itself included, so it is passed on and signalled each time.
    if (!impl || !(impl->selectionWidth() != width))
        return;
    impl->setSelectionWidth(width);
    emit selectionWidthChanged();
}

// Null until a selectedFeatures task has completed, and again after clearSelection has dropped the
// result. Each read wraps the same stored result in a new object owned by JavaScript.
QmlFeatureQueryResult *QmlFeatureLayer::selectedFeaturesResult() const
{
    return m_selectedFeaturesResult
        ? javaScriptOwned(new QmlFeatureQueryResult(m_selectedFeaturesResult, nullptr))
        : nullptr;
}

// Belongs to selectFeaturesWithQuery, not to selectedFeatures, despite the similar name. It holds
// the last completed result until the next completion replaces it.
QmlFeatureQueryResult *QmlFeatureLayer::selectFeaturesResult() const
{
    return m_selectFeaturesResult
        ? javaScriptOwned(new QmlFeatureQueryResult(m_selectFeaturesResult, nullptr))
        : nullptr;
}

// The model is created on first use, with this layer as its parent, and the same one is returned
// from then on. It is given the implementation's list at that moment, so the first call fixes
// which list the model works on.
QmlLabelDefinitionListModel *QmlFeatureLayer::labelDefinitions()
{
    if (!m_labelDefinitions) {
        auto *impl = rtFeatureLayerImpl();
        m_labelDefinitions = new QmlLabelDefinitionListModel(impl ? impl->labelDefinitions() : nullptr, this);
    }
    return m_labelDefinitions;
}

void QmlFeatureLayer::clearSelection()
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->clearSelection();
    // The stored list describes a selection that is now gone, so result and status go back to the
    // starting state together. Without a result, or with the status already ready, no signal is
    // sent. The result of selectFeaturesWithQuery is left alone.
    if (m_selectedFeaturesResult && m_selectedFeaturesStatus != QmlEnums::TaskStatus::TaskStatusReady) {
        m_selectedFeaturesStatus = QmlEnums::TaskStatus::TaskStatusReady;
        m_selectedFeaturesResult.reset();
        emit selectedFeaturesStatusChanged();
    }
}

// Starts a query for the current selection and returns its task id; the answer arrives later
// through selectedFeaturesStatus and selectedFeaturesResult. An invalid id means that nothing was
// started, either for lack of an implementation or because an earlier call is still running.
QString QmlFeatureLayer::selectedFeatures()
{
    auto *impl = rtFeatureLayerImpl();
    if (!impl)
        return invalidTaskId();
    if (refuseWhileInProgress(this, m_selectedFeaturesStatus,
            operationInProgressText(QStringLiteral("selectedFeatures")), QML_LAYER(),
            "QString QmlFeatureLayer::selectedFeatures()"))
        return invalidTaskId();
    const auto watcher = impl->selectedFeatures();
    // trackTask is given the status field to maintain and a callback that forgets the id. A
    // completion that arrives after the callback has run no longer matches and is dropped by the
    // handler in connectFeatureLayerSignals.
    const QString taskId = trackTask(watcher, &m_selectedFeaturesStatus, [this] {
        m_selectedFeaturesTask = QUuid();
        emit selectedFeaturesStatusChanged();
    });
    // The completion handler compares against this id, so it has to be stored before the
    // completion is delivered. An invalid watcher leaves a null id, meaning that no task is
    // awaited.
    m_selectedFeaturesTask = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit selectedFeaturesStatusChanged();
    return taskId;
}

// Runs the query and applies its matches to the selection according to mode. The flow is that of
// selectedFeatures, but with separate fields, so only a second selectFeaturesWithQuery is refused
// while one is running. Null parameters start nothing and give the invalid id.
QString QmlFeatureLayer::selectFeaturesWithQuery(QmlQueryParameters *parameters, QmlEnums::SelectionMode mode)
{
    auto *impl = rtFeatureLayerImpl();
    if (!parameters || !impl)
        return invalidTaskId();
    if (refuseWhileInProgress(this, m_selectFeaturesStatus,
            operationInProgressText(QStringLiteral("selectFeatures")), QML_LAYER(),
            "QString QmlFeatureLayer::selectFeaturesWithQuery(QmlQueryParameters*, QmlEnums::SelectionMode)"))
        return invalidTaskId();
    const auto watcher = impl->selectFeatures(
        parameters->rtQueryParametersImplSP(), static_cast<Qelvo::TerrikRuntime::SelectionMode>(mode));
    const QString taskId = trackTask(watcher, &m_selectFeaturesStatus, [this] {
        m_selectFeaturesTask = QUuid();
        emit selectFeaturesStatusChanged();
    });
    m_selectFeaturesTask = watcher && watcher->isValid() ? watcher->taskId() : QUuid();
    emit selectFeaturesStatusChanged();
    return taskId;
}

// Does nothing for a null feature. No signal reports the change, since visibility per feature is
// not a property of this class.
void QmlFeatureLayer::setFeatureVisible(QmlFeature *feature, bool visible)
{
    auto *impl = rtFeatureLayerImpl();
    if (feature && impl)
        impl->setFeatureVisible(feature->rtFeatureImplSP(), visible);
}

// Takes a QML value and converts it to a list of implementation features, so the whole set reaches
// the layer in a single call instead of one per feature.
void QmlFeatureLayer::setFeaturesVisible(const QVariant &features, bool visible)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->setFeaturesVisible(QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features), visible);
}

void QmlFeatureLayer::resetFeaturesVisible()
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->resetFeaturesVisible();
}

// Direct selection, without a task: neither the status nor the stored results of the two queries
// change. Call selectedFeatures afterwards for an up-to-date list.
void QmlFeatureLayer::selectFeature(QmlFeature *feature)
{
    auto *impl = rtFeatureLayerImpl();
    if (feature && impl)
        impl->selectFeature(feature->rtFeatureImplSP());
}

void QmlFeatureLayer::selectFeatures(const QVariant &features)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->selectFeatures(QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features));
}

void QmlFeatureLayer::unselectFeature(QmlFeature *feature)
{
    auto *impl = rtFeatureLayerImpl();
    if (feature && impl)
        impl->unselectFeature(feature->rtFeatureImplSP());
}

// The counterpart of selectFeatures for a whole list. Like it, this leaves a previously fetched
// selectedFeaturesResult as it was.
void QmlFeatureLayer::unselectFeatures(const QVariant &features)
{
    if (auto *impl = rtFeatureLayerImpl())
        impl->unselectFeatures(QmlUtility::toImplList<QGVImpl::FeatureImpl, QmlFeature>(features));
}

// Appending goes through this class, so that children can be recognised, while counting, access
// and clearing use the common QmlObject functions. The layer travels in the list's object field,
// and the data pointer is unused.
QQmlListProperty<QObject> QmlFeatureLayer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlFeatureLayer::objectAppend, &QmlObject::objectsCount,
        &QmlObject::objectAt, &QmlObject::objectsClear);
}

// Sorts a child declared in QML by its type, and the first matching branch wins. Table, renderer,
// scene properties and item replace the current value, so with two renderers the later one stays;
// label definitions add up instead.
void QmlFeatureLayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *layer = qobject_cast<QmlFeatureLayer *>(list->object);
    if (!layer || !object)
        return;
    if (auto *table = qobject_cast<QmlFeatureTable *>(object)) {
        layer->setFeatureTable(table);
    } else if (auto *renderer = qobject_cast<QmlRenderer *>(object)) {
        layer->setRenderer(renderer);
    } else if (auto *definition = qobject_cast<QmlLabelDefinition *>(object)) {
        // During construction the definition is only remembered, and componentComplete appends it.
        // After that it goes straight into the model.
        if (layer->isInstantiating())
            layer->m_pendingLabelDefinitions.append(definition);
        else
            layer->labelDefinitions()->append(definition);
    } else if (auto *properties = qobject_cast<QmlLayerSceneProperties *>(object)) {
        layer->setSceneProperties(properties);
    } else if (auto *item = qobject_cast<QmlTerrikItem *>(object)) {
        layer->setItem(item);
    }
    // Reached for types no branch knows as well, so such objects still appear in the objects list
    // without affecting the layer.
    QmlObject::objectAppend(list, object);
}
