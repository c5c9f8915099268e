/*
 * Wraps a core graphics overlay for QML, along with a helper for selecting graphics and the
 * wrapper of the view's selection properties. Most setters hand the value to the core overlay and
 * emit; those for plain values skip an equal one, while those taking an object emit on every
 * assignment. Children declared in QML pass through objectAppend, where graphics and label
 * definitions wait until componentComplete and the other kinds are applied at once. Selecting runs
 * in a fixed order: the helper records the old state, the core overlay changes it, and the helper
 * emits for the graphics that did change.
 */
#include "QmlGraphicsOverlay.h"

#include "EnvelopeImpl.h"
#include "GraphicImpl.h"
#include "GraphicsOverlayImpl.h"
#include "LabelDefinitionImpl.h"
#include "LayerScenePropertiesImpl.h"
#include "QmlEnvelope.h"
#include "QmlGeometryFactory.h"
#include "QmlGraphic.h"
#include "QmlGraphicListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLabelDefinition.h"
#include "QmlLabelDefinitionListModel.h"
#include "QmlLayerSceneProperties.h"
#include "QmlRenderer.h"
#include "QmlRendererFactory.h"
#include "RendererImpl.h"

#include <QJSEngine>
#include <QJSValue>
#include <QQmlEngine>
#include <QQmlListReference>

#include <cmath>

namespace {

// Decides whether a scale or opacity write goes through. From 5000 to 5000 is no change, from 5000
// to 2500 is one, and a NaN on either side counts as a change even when both are NaN, so assigning
// NaN repeatedly emits each time.
bool overlayValueChanged(double current, double next)
{
    return current != next || std::isnan(current) || std::isnan(next);
}

} // namespace

QmlGraphicsOverlay::QmlGraphicsOverlay(QObject *parent)
    : QmlGraphicsOverlay(nullptr, parent)
{ }

QmlGraphicsOverlay::QmlGraphicsOverlay(
    const std::shared_ptr<QGVImpl::GraphicsOverlayImpl> &overlay, QObject *parent)
    : QmlObject(parent)
    , m_impl(overlay ? overlay : QGVImpl::GraphicsOverlayImpl::create())
{
    // Makes this wrapper known to the core overlay, in keeping with the one wrapper per overlay
    // that wrapperFor looks up.
    m_impl->setOuter(this);
}

QmlGraphicsOverlay::~QmlGraphicsOverlay() = default;

QmlGraphicsOverlay *QmlGraphicsOverlay::wrapperFor(
    const std::shared_ptr<QGVImpl::GraphicsOverlayImpl> &overlay)
{
    return CreateModeOneToOne::wrapperFor<QmlGraphicsOverlay>(overlay);
}

void QmlGraphicsOverlay::componentComplete()
{
    QmlObject::componentComplete();
    // Loops over a copy, with the member already cleared, so code set off by an append can change
    // the member without upsetting the loop, and a second call adds nothing twice. Graphics
    // declared as A, B, C reach the model in that order, before any label definition.
    const auto parked = m_parkedGraphics;
    m_parkedGraphics.clear();
    for (QmlGraphic *graphic : parked)
        graphics()->append(graphic);
    const auto parkedDefinitions = m_parkedLabelDefinitions;
    m_parkedLabelDefinitions.clear();
    for (QmlLabelDefinition *definition : parkedDefinitions)
        labelDefinitions()->append(definition);
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlGraphicsOverlay::rtObjectImplSP() const
{
    return m_impl;
}

QGVImpl::PopupSourceImpl *QmlGraphicsOverlay::rtPopupSourceImpl()
{
    return m_impl.get();
}

const QGVImpl::PopupSourceImpl *QmlGraphicsOverlay::rtPopupSourceImpl() const
{
    return m_impl.get();
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlGraphicsOverlay::rtPopupSourceImplSP()
{
    return m_impl;
}

std::shared_ptr<QGVImpl::PopupSourceImpl> QmlGraphicsOverlay::rtPopupSourceImplSP() const
{
    return m_impl;
}

bool QmlGraphicsOverlay::popupEnabled() const
{
    return m_impl->popupEnabled();
}

void QmlGraphicsOverlay::setPopupEnabled(bool enabled)
{
    if (enabled == m_impl->popupEnabled())
        return;
    m_impl->setPopupEnabled(enabled);
    emit popupEnabledChanged();
}

QmlPopupDefinition *QmlGraphicsOverlay::popupDefinition() const
{
    return javaScriptOwned<QmlPopupDefinition>(m_impl->popupDefinition());
}

void QmlGraphicsOverlay::setPopupDefinition(QmlPopupDefinition *definition)
{
    m_impl->setPopupDefinition(definition ? definition->rtPopupDefinitionImplSP() : nullptr);
    emit popupDefinitionChanged();
}

QmlGraphicListModel *QmlGraphicsOverlay::graphics() const
{
    // Created on first use and then returned on every read, so bindings and callers share one
    // model. The overlay is its parent and deletes it; the const_cast is needed because a QObject
    // parent cannot be const.
    if (!m_graphics)
        m_graphics = new QmlGraphicListModel(m_impl->graphics(), const_cast<QmlGraphicsOverlay *>(this));
    return m_graphics;
}

QmlEnvelope *QmlGraphicsOverlay::extent() const
{
    // The factory returns a general geometry wrapper, so the cast yields null when there is no
    // extent or when it is not an envelope.
    return qobject_cast<QmlEnvelope *>(QmlGeometryFactory::create(m_impl->extent()));
}

QmlRenderer *QmlGraphicsOverlay::renderer() const
{
    return QmlRendererFactory::create(m_impl->renderer());
}

void QmlGraphicsOverlay::setRenderer(QmlRenderer *renderer)
{
    // Null is passed on to the core overlay, so assigning null in QML takes the renderer away.
    m_impl->setRenderer(renderer ? renderer->rtRendererImplSP() : nullptr);
    emit rendererChanged();
}

QColor QmlGraphicsOverlay::selectionColor() const
{
    return m_impl->selectionColor();
}

void QmlGraphicsOverlay::setSelectionColor(const QColor &color)
{
    // QColor compares the colour model as well as the components, so the same red given once as
    // RGB and once as HSV counts as a change.
    if (color == m_impl->selectionColor())
        return;
    m_impl->setSelectionColor(color);
    emit selectionColorChanged();
}

QmlEnums::GraphicsRenderingMode QmlGraphicsOverlay::renderingMode() const
{
    // The core keeps the mode as an int and the cast checks nothing, so the values of the QML enum
    // have to match the core's numbers.
    return static_cast<QmlEnums::GraphicsRenderingMode>(m_impl->renderingMode());
}

void QmlGraphicsOverlay::setRenderingMode(QmlEnums::GraphicsRenderingMode mode)
{
    if (static_cast<int>(mode) == m_impl->renderingMode())
        return;
    m_impl->setRenderingMode(static_cast<int>(mode));
    emit renderingModeChanged();
}

QmlLayerSceneProperties *QmlGraphicsOverlay::sceneProperties() const
{
    return javaScriptOwned<QmlLayerSceneProperties>(m_impl->sceneProperties());
}

void QmlGraphicsOverlay::setSceneProperties(QmlLayerSceneProperties *properties)
{
    m_impl->setSceneProperties(properties ? properties->rtLayerScenePropertiesImplSP() : nullptr);
    emit scenePropertiesChanged();
}

double QmlGraphicsOverlay::minScale() const
{
    return m_impl->minScale();
}

void QmlGraphicsOverlay::setMinScale(double scale)
{
    if (!overlayValueChanged(m_impl->minScale(), scale))
        return;
    m_impl->setMinScale(scale);
    emit minScaleChanged();
}

double QmlGraphicsOverlay::maxScale() const
{
    return m_impl->maxScale();
}

void QmlGraphicsOverlay::setMaxScale(double scale)
{
    if (!overlayValueChanged(m_impl->maxScale(), scale))
        return;
    m_impl->setMaxScale(scale);
    emit maxScaleChanged();
}

float QmlGraphicsOverlay::opacity() const
{
    return m_impl->opacity();
}

void QmlGraphicsOverlay::setOpacity(float opacity)
{
    if (!overlayValueChanged(m_impl->opacity(), opacity))
        return;
    m_impl->setOpacity(opacity);
    emit opacityChanged();
}

bool QmlGraphicsOverlay::isVisible() const
{
    return m_impl->isVisible();
}

void QmlGraphicsOverlay::setVisible(bool visible)
{
    if (visible == m_impl->isVisible())
        return;
    m_impl->setVisible(visible);
    emit visibleChanged();
}

QQmlListProperty<QmlGraphic> QmlGraphicsOverlay::selectedGraphics()
{
    // The selection is copied into a member because the list property only points at it. The copy
    // does not follow later selection changes, and each new read replaces it, also for a list
    // returned earlier.
    m_selection = m_impl->selectedGraphics();
    // Without append and clear functions the list is read-only in QML; the selection is changed
    // through selectGraphics and unselectGraphics.
    return QQmlListProperty<QmlGraphic>(
        this, &m_selection, nullptr, &QmlGraphic::listCount, &QmlGraphic::listAt, nullptr);
}

QmlLabelDefinitionListModel *QmlGraphicsOverlay::labelDefinitions() const
{
    if (!m_labelDefinitions) {
        m_labelDefinitions = new QmlLabelDefinitionListModel(
            m_impl->labelDefinitions(), const_cast<QmlGraphicsOverlay *>(this));
    }
    return m_labelDefinitions;
}

bool QmlGraphicsOverlay::labelsEnabled() const
{
    return m_impl->labelsEnabled();
}

void QmlGraphicsOverlay::setLabelsEnabled(bool enabled)
{
    if (enabled == m_impl->labelsEnabled())
        return;
    m_impl->setLabelsEnabled(enabled);
    emit labelsEnabledChanged();
}

QString QmlGraphicsOverlay::overlayId() const
{
    return m_impl->overlayId();
}

void QmlGraphicsOverlay::setOverlayId(const QString &id)
{
    if (id == m_impl->overlayId())
        return;
    m_impl->setOverlayId(id);
    emit overlayIdChanged();
}

bool QmlGraphicsOverlay::equals(QmlGraphicsOverlay *other) const
{
    return other && m_impl->equals(other->rtGraphicsOverlayImplSP());
}

void QmlGraphicsOverlay::clearSelection()
{
    m_impl->clearSelection();
}

void QmlGraphicsOverlay::selectGraphics(const QVariant &graphics)
{
    // The helper must be built before the core call, since it notes which graphics are not yet
    // selected, and notified after it, since it checks which ones became so. Built later, it would
    // find nothing changed and emit nothing.
    GraphicsSelectionHelper helper(graphics, true);
    m_impl->selectGraphics(helper.graphics());
    helper.notify();
}

void QmlGraphicsOverlay::unselectGraphics(const QVariant &graphics)
{
    // The same steps with false as the target, so here the helper notes the graphics that are
    // still selected.
    GraphicsSelectionHelper helper(graphics, false);
    m_impl->unselectGraphics(helper.graphics());
    helper.notify();
}

QQmlListProperty<QObject> QmlGraphicsOverlay::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlGraphicsOverlay::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlGraphicsOverlay::objectAppend(QQmlListProperty<QObject> *list, QObject *child)
{
    auto *overlay = qobject_cast<QmlGraphicsOverlay *>(list->object);
    if (!overlay || !child)
        return;
    if (auto *renderer = qobject_cast<QmlRenderer *>(child)) {
        overlay->setRenderer(renderer);
    } else if (auto *graphic = qobject_cast<QmlGraphic *>(child)) {
        // While QML is still building the overlay, the graphic only waits; once the overlay is
        // complete, a graphic added to the list goes straight into the model.
        if (overlay->isInstantiating())
            overlay->m_parkedGraphics.append(graphic);
        else
            overlay->graphics()->append(graphic);
    } else if (auto *properties = qobject_cast<QmlLayerSceneProperties *>(child)) {
        overlay->setSceneProperties(properties);
    } else if (auto *definition = qobject_cast<QmlPopupDefinition *>(child)) {
        overlay->setPopupDefinition(definition);
    } else if (auto *label = qobject_cast<QmlLabelDefinition *>(child)) {
        if (overlay->isInstantiating())
            overlay->m_parkedLabelDefinitions.append(label);
        else
            overlay->labelDefinitions()->append(label);
    }
    // The child is added to the general object list whatever its type, so children with no role
    // here still count as objects.
    QmlObject::objectAppend(list, child);
}

// Accepts a QML list, a JavaScript array or a QVariantList; anything else, a single graphic
// included, gives an empty selection. The forms treat foreign elements differently: an array
// holding a graphic and a number yields the graphic, while a QML list whose first element is not a
// graphic yields nothing.
GraphicsSelectionHelper::GraphicsSelectionHelper(const QVariant &graphics, bool select)
    : m_select(select)
{
    if (graphics.userType() == qMetaTypeId<QQmlListReference>()) {
        const auto reference = graphics.value<QQmlListReference>();
        if (!reference.isValid() || !reference.canCount() || !reference.canAt() || reference.count() == 0)
            return;
        // A list of anything but graphics is no selection.
        if (!qobject_cast<QmlGraphic *>(reference.at(0)))
            return;
        // Reading an element may create a new wrapper, as QmlGraphic::listAt does, which is why
        // take remembers each wrapper for the destructor.
        for (int i = 0; i < reference.count(); ++i)
            take(qobject_cast<QmlGraphic *>(reference.at(i)));
        return;
    }
    QVariantList elements;
    if (graphics.userType() == qMetaTypeId<QJSValue>()) {
        const auto value = graphics.value<QJSValue>();
        if (!value.isArray())
            return;
        elements = value.toVariant().toList();
    } else if (graphics.userType() == QMetaType::QVariantList) {
        elements = graphics.toList();
    } else {
        return;
    }
    for (const QVariant &element : qAsConst(elements))
        take(qobject_cast<QmlGraphic *>(element.value<QObject *>()));
}

GraphicsSelectionHelper::~GraphicsSelectionHelper()
{
    // Only the temporary wrappers a list handed out, which no script has seen: a wrapper with a parent, in
    // C++ ownership or known to an engine belongs to someone else.
    for (QmlGraphic *graphic : qAsConst(m_taken)) {
        if (!graphic->parent() && QQmlEngine::objectOwnership(graphic) == QQmlEngine::JavaScriptOwnership
            && !qjsEngine(graphic))
            delete graphic;
    }
}

// Sorts a wrapper into up to three lists. When selecting A, not yet selected, and B, already
// selected, both go to m_graphics and m_taken, and only A goes to m_recorded. A wrapper passed
// twice appears twice in m_graphics but once in m_taken, which keeps the destructor from deleting
// it twice.
void GraphicsSelectionHelper::take(QmlGraphic *graphic)
{
    if (!graphic)
        return;
    m_graphics.append(graphic->rtGraphicImplSP());
    if (!m_taken.contains(graphic))
        m_taken.append(graphic);
    if (graphic->isSelected() != m_select && !m_recorded.contains(graphic))
        m_recorded.append(graphic);
}

void GraphicsSelectionHelper::notify() const
{
    for (QmlGraphic *graphic : m_recorded) {
        // The state is read again because the core may have left a graphic as it was; only those
        // that reached the requested state are announced.
        if (graphic->isSelected() == m_select)
            emit graphic->selectedChanged();
    }
}

QmlSelectionProperties::QmlSelectionProperties(QObject *parent)
    : QmlSelectionProperties(nullptr, parent)
{ }

// Without core properties to wrap, new ones are created, so m_impl is set for the getter and
// setter below. Given existing ones, the wrapper shares them and writes go straight into that
// object.
QmlSelectionProperties::QmlSelectionProperties(
    const std::shared_ptr<QGVImpl::SelectionPropertiesImpl> &properties, QObject *parent)
    : QmlObject(parent)
    , m_impl(properties ? properties : std::make_shared<QGVImpl::SelectionPropertiesImpl>())
{ }

QmlSelectionProperties::~QmlSelectionProperties() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlSelectionProperties::rtObjectImplSP() const
{
    return m_impl;
}

QColor QmlSelectionProperties::color() const
{
    return m_impl->color();
}

void QmlSelectionProperties::setColor(const QColor &color)
{
    // Writing the current colour again does nothing, so handlers run only on a change.
    if (color == m_impl->color())
        return;
    m_impl->setColor(color);
    emit colorChanged();
}
