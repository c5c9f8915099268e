/*
 * Exposes a core dictionary renderer to QML as properties. Each getter and setter first casts the
 * core renderer held by the base class to the dictionary type, and falls back to an empty value or
 * does nothing when the cast fails. Writes go straight to the core object and are followed by a
 * change signal, so this class keeps no copy of the values. Declared children come in through the
 * append callback, which picks out a style and passes every non-null child on to the base class.
 */
#include "QmlDictionaryRenderer.h"

#include "CreateModeOneToOne.h"
#include "DictionaryRendererImpl.h"
#include "QmlSymbolStyle.h"
#include "QmlUtility.h"
#include "SymbolStyleImpl.h"

using QGVImpl::DictionaryRendererImpl;

QmlDictionaryRenderer::QmlDictionaryRenderer(QObject *parent)
    : QmlDictionaryRenderer(std::make_shared<DictionaryRendererImpl>(), parent)
{ }

QmlDictionaryRenderer::QmlDictionaryRenderer(
    const std::shared_ptr<DictionaryRendererImpl> &impl, QObject *parent)
    : QmlRenderer(impl, parent)
{ }

QmlDictionaryRenderer::~QmlDictionaryRenderer() = default;

void QmlDictionaryRenderer::emitAllChanged()
{
    QmlRenderer::emitAllChanged();
    emit dictionarySymbolStyleChanged();
    emit symbologyFieldOverridesChanged();
    emit textFieldOverridesChanged();
}

const DictionaryRendererImpl *QmlDictionaryRenderer::rtDictionaryRendererImpl() const
{
    // The cast is made afresh on each call rather than stored, so the answer follows whichever
    // core renderer the base class returns at that moment.
    return dynamic_cast<const DictionaryRendererImpl *>(rtRendererImpl());
}

DictionaryRendererImpl *QmlDictionaryRenderer::rtDictionaryRendererImpl()
{
    return dynamic_cast<DictionaryRendererImpl *>(rtRendererImpl());
}

std::shared_ptr<DictionaryRendererImpl> QmlDictionaryRenderer::rtDictionaryRendererImplSP() const
{
    return std::dynamic_pointer_cast<DictionaryRendererImpl>(rtRendererImplSP());
}

std::shared_ptr<DictionaryRendererImpl> QmlDictionaryRenderer::rtDictionaryRendererImplSP()
{
    return std::dynamic_pointer_cast<DictionaryRendererImpl>(rtRendererImplSP());
}

QmlDictionarySymbolStyle *QmlDictionaryRenderer::dictionarySymbolStyle() const
{
    const auto *impl = rtDictionaryRendererImpl();
    // The lookup starts from the core style, so the wrapper is found from what the renderer holds
    // now and no pointer to it is kept here.
    return impl ? CreateModeOneToOne::wrapperFor<QmlDictionarySymbolStyle>(impl->dictionarySymbolStyle())
                : nullptr;
}

void QmlDictionaryRenderer::setDictionarySymbolStyle(QmlDictionarySymbolStyle *style)
{
    auto *impl = rtDictionaryRendererImpl();
    if (!impl)
        return;
    // A null style clears the core's style. There is no comparison with the old one, so setting
    // the same style again also signals.
    impl->setDictionarySymbolStyle(style ? style->rtDictionarySymbolStyleImplSP() : nullptr);
    emit dictionarySymbolStyleChanged();
}

QVariantMap QmlDictionaryRenderer::symbologyFieldOverrides() const
{
    const auto *impl = rtDictionaryRendererImpl();
    return impl ? QmlUtility::stringMapToVariantMap(impl->symbologyFieldOverrides()) : QVariantMap();
}

void QmlDictionaryRenderer::setSymbologyFieldOverrides(const QVariantMap &overrides)
{
    auto *impl = rtDictionaryRendererImpl();
    if (!impl)
        return;
    // The core takes a string map, so the variants are converted on the way in and wrapped again
    // by the getter. The map replaces the earlier overrides through one call and signals without
    // comparing.
    impl->setSymbologyFieldOverrides(QmlUtility::variantMapToStringMap(overrides));
    emit symbologyFieldOverridesChanged();
}

QVariantMap QmlDictionaryRenderer::textFieldOverrides() const
{
    const auto *impl = rtDictionaryRendererImpl();
    return impl ? QmlUtility::stringMapToVariantMap(impl->textFieldOverrides()) : QVariantMap();
}

void QmlDictionaryRenderer::setTextFieldOverrides(const QVariantMap &overrides)
{
    auto *impl = rtDictionaryRendererImpl();
    if (!impl)
        return;
    impl->setTextFieldOverrides(QmlUtility::variantMapToStringMap(overrides));
    emit textFieldOverridesChanged();
}

bool QmlDictionaryRenderer::textVisible() const
{
    const auto *impl = rtDictionaryRendererImpl();
    // Reads false when the core renderer is of another kind, the same answer as for hidden text.
    return impl && impl->textVisible();
}

void QmlDictionaryRenderer::setTextVisible(bool visible)
{
    auto *impl = rtDictionaryRendererImpl();
    // The null test must come first because the comparison reads through the pointer. An unchanged
    // value returns without a signal, which keeps two-way QML bindings from triggering each other
    // endlessly.
    if (!impl || impl->textVisible() == visible)
        return;
    impl->setTextVisible(visible);
    emit textVisibleChanged();
}

double QmlDictionaryRenderer::textVisibilityMinScale() const
{
    const auto *impl = rtDictionaryRendererImpl();
    // The fallback 0.0 cannot be told apart from a stored 0.0.
    return impl ? impl->textVisibilityMinScale() : 0.0;
}

void QmlDictionaryRenderer::setTextVisibilityMinScale(double scale)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtDictionaryRendererImpl();
    if (!impl || impl->textVisibilityMinScale() == scale)
        return;
    impl->setTextVisibilityMinScale(scale);
    emit textVisibilityMinScaleChanged();
}

double QmlDictionaryRenderer::textVisibilityMaxScale() const
{
    const auto *impl = rtDictionaryRendererImpl();
    return impl ? impl->textVisibilityMaxScale() : 0.0;
}

void QmlDictionaryRenderer::setTextVisibilityMaxScale(double scale)
{
    auto *impl = rtDictionaryRendererImpl();
    // With 5000 stored, writing 5000 returns here, while writing 5000.5 is stored and signalled.
    // No order between the minimum and maximum scale is checked in either setter.
    if (!impl || impl->textVisibilityMaxScale() == scale)
        return;
    impl->setTextVisibilityMaxScale(scale);
    emit textVisibilityMaxScaleChanged();
}

QQmlListProperty<QObject> QmlDictionaryRenderer::objects()
{
    // Just the append step is specific to this class; counting, indexing and clearing use the base
    // object's callbacks.
    return QQmlListProperty<QObject>(this, nullptr, &QmlDictionaryRenderer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlDictionaryRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    // The callback is static, so the renderer has to be recovered from the list, whose object is
    // the one passed in objects().
    auto *renderer = qobject_cast<QmlDictionaryRenderer *>(list->object);
    if (!renderer || !object)
        return;
    // With two styles declared inside one renderer, each is set in turn and the last one stays.
    if (auto *style = qobject_cast<QmlDictionarySymbolStyle *>(object))
        renderer->setDictionarySymbolStyle(style);
    QmlRenderer::objectAppend(list, object);
}
