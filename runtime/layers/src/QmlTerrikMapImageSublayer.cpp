/*
 * Lets QML read and change one sublayer of a map image layer. Drawing settings are written to the
 * core at any time, with a signal when the value differs, while the id and the source are accepted
 * only during creation. Children declared in QML are sent to the matching setter by type. Label
 * definitions among them are parked until the component is complete and then appended to the label
 * model.
 */
#include "QmlTerrikMapImageSublayer.h"

#include "FeatureTableImpl.h"
#include "LabelDefinitionImpl.h"
#include "QmlFeatureTable.h"
#include "QmlLabelDefinition.h"
#include "QmlLabelDefinitionListModel.h"
#include "QmlRenderer.h"
#include "QmlSublayerSource.h"
#include "RendererImpl.h"
#include "SublayerSourceImpl.h"
#include "TerrikSublayerImpl.h"

QmlTerrikMapImageSublayer::QmlTerrikMapImageSublayer(QObject *parent)
    : QmlTerrikMapImageSublayer(std::make_shared<QGVImpl::TerrikMapImageSublayerImpl>(), parent)
{ }

QmlTerrikMapImageSublayer::QmlTerrikMapImageSublayer(
    const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl, QObject *parent)
    : QmlTerrikSublayer(impl, parent)
{ }

QmlTerrikMapImageSublayer::~QmlTerrikMapImageSublayer() = default;

QGVImpl::TerrikMapImageSublayerImpl *QmlTerrikMapImageSublayer::rtTerrikMapImageSublayerImpl()
{
    // The cast is unchecked, so the sublayer must have been built on a TerrikMapImageSublayerImpl.
    return static_cast<QGVImpl::TerrikMapImageSublayerImpl *>(rtTerrikSublayerImpl());
}

const QGVImpl::TerrikMapImageSublayerImpl *QmlTerrikMapImageSublayer::rtTerrikMapImageSublayerImpl() const
{
    return static_cast<const QGVImpl::TerrikMapImageSublayerImpl *>(rtTerrikSublayerImpl());
}

std::shared_ptr<QGVImpl::TerrikMapImageSublayerImpl>
QmlTerrikMapImageSublayer::rtTerrikMapImageSublayerImplSP() const
{
    return std::static_pointer_cast<QGVImpl::TerrikMapImageSublayerImpl>(rtTerrikSublayerImplSP());
}

void QmlTerrikMapImageSublayer::componentComplete()
{
    QmlObject::componentComplete();
    // The parked definitions are appended in the order they were declared. qAsConst keeps the loop
    // from detaching, and so copying, the list.
    for (QmlLabelDefinition *definition : qAsConst(m_parkedLabelDefinitions)) {
        if (definition)
            labelDefinitions()->append(definition);
    }
    // Emptying the list keeps a definition from being appended twice should this method run again.
    m_parkedLabelDefinitions.clear();
}

void QmlTerrikMapImageSublayer::emitLoadablePropertiesChanged()
{
    // The source and the table can become available through loading, so they are announced along
    // with the base class's properties.
    QmlTerrikSublayer::emitLoadablePropertiesChanged();
    emit sourceChanged();
    emit tableChanged();
}

QmlFeatureTable *QmlTerrikMapImageSublayer::table() const
{
    const auto *impl = rtTerrikMapImageSublayerImpl();
    // The factory is called only when the core has a table; without one, or without a core object,
    // QML reads null.
    return impl && impl->table() ? QmlFeatureTableFactory::create(impl->table()) : nullptr;
}

void QmlTerrikMapImageSublayer::setDefinitionExpression(const QString &expression)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    if (!impl || impl->definitionExpression() == expression)
        return;
    impl->setDefinitionExpression(expression);
    emit definitionExpressionChanged();
}

// Both id setters end here. This method has no creation check of its own, so callers must make
// that check first.
void QmlTerrikMapImageSublayer::setId(qint64 id)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    if (!impl || impl->id() == id)
        return;
    impl->setId(id);
    emit sublayerIdChanged();
}

void QmlTerrikMapImageSublayer::setSublayerId(const QString &id)
{
    // After creation the call does nothing, so a script can't give an existing sublayer another
    // id.
    if (isInstantiating())
        setId(idFromText(id));
}

void QmlTerrikMapImageSublayer::setSublayerIdAsInt(double id)
{
    qint64 value = 0;
    // The number is converted only during creation, and the id is set only if the conversion
    // succeeds. A refused number leaves the present id alone rather than setting it to 0.
    if (isInstantiating() && idFromNumber(id, &value))
        setId(value);
}

void QmlTerrikMapImageSublayer::setMinScale(double minScale)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    // For ordinary numbers this returns when the scales are equal. NaN differs from everything,
    // itself included, so writing NaN is passed on and signalled each time.
    if (!impl || !(impl->minScale() != minScale))
        return;
    impl->setMinScale(minScale);
    emit minScaleChanged();
}

void QmlTerrikMapImageSublayer::setMaxScale(double maxScale)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    if (!impl || !(impl->maxScale() != maxScale))
        return;
    impl->setMaxScale(maxScale);
    emit maxScaleChanged();
}

void QmlTerrikMapImageSublayer::setName(const QString &name)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    if (!impl || impl->name() == name)
        return;
    impl->setName(name);
    emit nameChanged();
}

void QmlTerrikMapImageSublayer::setOpacity(float opacity)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    // The value is not clamped here: whatever differs from the present opacity goes to the core as
    // it is.
    if (!impl || !(impl->opacity() != opacity))
        return;
    impl->setOpacity(opacity);
    emit opacityChanged();
}

void QmlTerrikMapImageSublayer::setRenderer(QmlRenderer *renderer)
{
    // Null is passed on to the core as a null renderer. There is no comparison, so the signal is
    // sent even if the same renderer is set again.
    if (auto *impl = rtTerrikMapImageSublayerImpl())
        impl->setRenderer(renderer ? renderer->rtRendererImplSP() : nullptr);
    emit rendererChanged();
}

void QmlTerrikMapImageSublayer::setScaleSymbols(bool scaleSymbols)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    if (!impl || impl->scaleSymbols() == scaleSymbols)
        return;
    impl->setScaleSymbols(scaleSymbols);
    emit scaleSymbolsChanged();
}

void QmlTerrikMapImageSublayer::setLabelsEnabled(bool enabled)
{
    auto *impl = rtTerrikMapImageSublayerImpl();
    if (!impl || impl->labelsEnabled() == enabled)
        return;
    impl->setLabelsEnabled(enabled);
    emit labelsEnabledChanged();
}

bool QmlTerrikMapImageSublayer::defaultVisibility() const
{
    const auto *impl = rtTerrikMapImageSublayerImpl();
    // Without a core object the answer is false.
    return impl && impl->defaultVisibility();
}

QmlSublayerSource *QmlTerrikMapImageSublayer::source() const
{
    const auto *impl = rtTerrikMapImageSublayerImpl();
    return impl ? QmlSublayerSourceFactory::create(impl->source()) : nullptr;
}

void QmlTerrikMapImageSublayer::setSource(QmlSublayerSource *source)
{
    // A write after creation is ignored without a signal, so the source stays as it was declared.
    if (!isInstantiating())
        return;
    // A null source is passed on as null. The core gets the shared core object rather than the QML
    // wrapper.
    if (auto *impl = rtTerrikMapImageSublayerImpl())
        impl->setSource(source ? source->rtSublayerSourceImplSP() : nullptr);
    emit sourceChanged();
}

QmlLabelDefinitionListModel *QmlTerrikMapImageSublayer::labelDefinitions()
{
    // Made on first use and reused afterwards, so parked definitions and later ones go into the
    // same model.
    if (!m_labelDefinitions) {
        auto *impl = rtTerrikMapImageSublayerImpl();
        m_labelDefinitions = new QmlLabelDefinitionListModel(impl ? impl->labelDefinitions() : nullptr, this);
    }
    return m_labelDefinitions;
}

QQmlListProperty<QObject> QmlTerrikMapImageSublayer::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlTerrikMapImageSublayer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlTerrikMapImageSublayer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *sublayer = qobject_cast<QmlTerrikMapImageSublayer *>(list->object);
    if (!sublayer || !object)
        return;
    // The order of the tests doesn't decide the outcome for unrelated types: each child goes to
    // the first branch whose cast succeeds.
    if (auto *source = qobject_cast<QmlSublayerSource *>(object)) {
        sublayer->setSource(source);
    } else if (auto *renderer = qobject_cast<QmlRenderer *>(object)) {
        sublayer->setRenderer(renderer);
    } else if (auto *definition = qobject_cast<QmlLabelDefinition *>(object)) {
        // While QML is still creating the sublayer the definition waits for componentComplete;
        // afterwards it goes straight into the model.
        if (sublayer->isInstantiating())
            sublayer->m_parkedLabelDefinitions.append(definition);
        else
            sublayer->labelDefinitions()->append(definition);
    } else {
        // A child of another type is dropped here and never enters the objects list, so it can't
        // be found there later.
        return;
    }
    // Kept in objects too, so that the children live as long as the sublayer.
    QmlObject::objectAppend(list, object);
}
