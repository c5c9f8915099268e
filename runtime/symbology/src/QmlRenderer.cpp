/*
 * Puts a QML face on a shared core renderer: getters read it, setters write it and then emit, and
 * core objects that come back are wrapped anew. No property value is cached here, so wrappers over
 * one core renderer read the same values. Only setJson replaces the core object rather than
 * changing it, and from then on this wrapper no longer follows the others. Without a core renderer
 * the getters return empty or default values, and calls that would give an object return null.
 */
#include "QmlRenderer.h"

#include "QmlGraphic.h"

#include "FeatureImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlFeature.h"
#include "QmlJavaScriptOwned.h"
#include "QmlRendererFactory.h"
#include "QmlRendererSceneProperties.h"
#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "RendererImpl.h"
#include "RendererScenePropertiesImpl.h"
#include "SymbolImpl.h"

using CoreRotationType = Qelvo::TerrikRuntime::RotationType;

QmlRenderer::QmlRenderer(const std::shared_ptr<QGVImpl::RendererImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRenderer::~QmlRenderer() = default;

// The returned pointer shares ownership, so its holder keeps this core renderer alive even after
// setJson has put another one in m_impl.
std::shared_ptr<QGVImpl::ObjectImpl> QmlRenderer::rtObjectImplSP() const
{
    return m_impl;
}

const QGVImpl::RendererImpl *QmlRenderer::rtRendererImpl() const
{
    return m_impl.get();
}

// A borrowed pointer: setJson may release the last owner, so do not keep it across that call.
QGVImpl::RendererImpl *QmlRenderer::rtRendererImpl()
{
    return m_impl.get();
}

const QGVImpl::ObjectImpl *QmlRenderer::rtObject() const
{
    return m_impl.get();
}

QGVImpl::ObjectImpl *QmlRenderer::rtObject()
{
    return m_impl.get();
}

QString QmlRenderer::toJsonString() const
{
    return m_impl ? m_impl->toJson() : QString();
}

QJsonObject QmlRenderer::unknownJsonObj() const
{
    return m_impl ? m_impl->unknownJson() : QJsonObject();
}

QJsonObject QmlRenderer::unsupportedJsonObj() const
{
    return m_impl ? m_impl->unsupportedJson() : QJsonObject();
}

void QmlRenderer::setJson(const QJsonValue &json)
{
    auto renderer = QGVImpl::RendererImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    // Every getter reads the core renderer, so one that cannot be made leaves the current one in place.
    if (!renderer)
        return;
    // Whoever was given the previous renderer (a layer) goes on using it.
    m_impl = std::move(renderer);
    // Both calls follow the swap, so a listener that reads a property back during the signals
    // already gets the new renderer's values.
    connectSignals();
    emitAllChanged();
}

// Emits without comparing, so a listener can hear of a value that stayed the same. It is virtual,
// so the call in setJson reaches a derived kind's version.
void QmlRenderer::emitAllChanged()
{
    emit rotationExpressionChanged();
    emit rotationTypeChanged();
    emit scenePropertiesChanged();
}

QmlEnums::RendererType QmlRenderer::rendererType() const
{
    return m_impl ? static_cast<QmlEnums::RendererType>(m_impl->rendererType())
                  : QmlEnums::RendererType::RendererTypeUnknown;
}

QString QmlRenderer::rotationExpression() const
{
    return m_impl ? m_impl->rotationExpression() : QString();
}

void QmlRenderer::setRotationExpression(const QString &expression)
{
    if (!m_impl || m_impl->rotationExpression() == expression)
        return;
    m_impl->setRotationExpression(expression);
    emit rotationExpressionChanged();
}

QmlEnums::RotationType QmlRenderer::rotationType() const
{
    return m_impl ? static_cast<QmlEnums::RotationType>(m_impl->rotationType())
                  : QmlEnums::RotationType::RotationTypeArithmetic;
}

void QmlRenderer::setRotationType(QmlEnums::RotationType rotationType)
{
    if (!m_impl)
        return;
    // The core keeps its value for one outside the enumeration.
    const auto previous = m_impl->rotationType();
    m_impl->setRotationType(static_cast<CoreRotationType>(rotationType));
    // The value is read back instead of compared with the argument: if the core holds 0 and
    // refuses 99, it still reports 0 and nothing is emitted.
    if (m_impl->rotationType() != previous)
        emit rotationTypeChanged();
}

QmlRendererSceneProperties *QmlRenderer::sceneProperties() const
{
    return m_impl ? javaScriptOwned<QmlRendererSceneProperties>(m_impl->sceneProperties()) : nullptr;
}

void QmlRenderer::setSceneProperties(QmlRendererSceneProperties *sceneProperties)
{
    if (m_impl)
        m_impl->setSceneProperties(
            sceneProperties ? sceneProperties->rtRendererScenePropertiesImplSP() : nullptr);
    emit scenePropertiesChanged();
}

QmlRenderer *QmlRenderer::clone() const
{
    // Going through the factory gives the copy the wrapper class of its kind, and null where the
    // factory has no wrapper for it.
    return m_impl ? QmlRendererFactory::create(m_impl->clone()) : nullptr;
}

bool QmlRenderer::equals(QmlRenderer *renderer) const
{
    // The core objects decide, not the wrappers' addresses. A wrapper without a core renderer
    // equals nothing, not even itself.
    return m_impl && renderer && *m_impl == renderer->rtRendererImplSP();
}

QmlSymbol *QmlRenderer::symbolForFeature(QmlFeature *feature) const
{
    if (!m_impl)
        return nullptr;
    return QmlSymbolFactory::create(m_impl->symbol(feature ? feature->rtFeatureImplSP() : nullptr));
}

QmlSymbol *QmlRenderer::symbolForGraphic(QmlGraphic *graphic) const
{
    if (!m_impl)
        return nullptr;
    return QmlSymbolFactory::create(m_impl->symbolForGraphic(graphic ? graphic->rtGraphicImplSP() : nullptr));
}

void QmlRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *renderer = qobject_cast<QmlRenderer *>(list->object);
    if (!renderer || !object)
        return;
    // There is no return here: scene properties are also appended like other children. If two are
    // declared, the later one replaces the earlier in the renderer.
    if (auto *sceneProperties = qobject_cast<QmlRendererSceneProperties *>(object))
        renderer->setSceneProperties(sceneProperties);
    QmlObject::objectAppend(list, object);
}
