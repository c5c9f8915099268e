/*
 * Lets QML configure a renderer that draws with a single symbol, keeping the values in a shared
 * core renderer. Each accessor casts the core renderer to the simple kind and falls back to an
 * empty value or no action when that fails. Children declared in QML arrive through the list
 * property, whose append function routes a symbol into the same setter that a direct assignment
 * uses.
 */
#include "QmlSimpleRenderer.h"

#include "QmlSymbol.h"
#include "QmlSymbolFactory.h"
#include "SimpleRendererImpl.h"
#include "SymbolImpl.h"

QmlSimpleRenderer::QmlSimpleRenderer(QObject *parent)
    : QmlSimpleRenderer(std::make_shared<QGVImpl::SimpleRendererImpl>(), parent)
{ }

QmlSimpleRenderer::QmlSimpleRenderer(
    const std::shared_ptr<QGVImpl::SimpleRendererImpl> &impl, QObject *parent)
    : QmlRenderer(impl, parent)
{ }

QmlSimpleRenderer::~QmlSimpleRenderer() = default;

void QmlSimpleRenderer::emitAllChanged()
{
    QmlRenderer::emitAllChanged();
    emit descriptionChanged();
    emit labelChanged();
    emit symbolChanged();
}

const QGVImpl::SimpleRendererImpl *QmlSimpleRenderer::rtSimpleRendererImpl() const
{
    return dynamic_cast<const QGVImpl::SimpleRendererImpl *>(rtRendererImpl());
}

QGVImpl::SimpleRendererImpl *QmlSimpleRenderer::rtSimpleRendererImpl()
{
    return dynamic_cast<QGVImpl::SimpleRendererImpl *>(rtRendererImpl());
}

std::shared_ptr<QGVImpl::SimpleRendererImpl> QmlSimpleRenderer::rtSimpleRendererImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::SimpleRendererImpl>(rtRendererImplSP());
}

std::shared_ptr<QGVImpl::SimpleRendererImpl> QmlSimpleRenderer::rtSimpleRendererImplSP()
{
    return std::dynamic_pointer_cast<QGVImpl::SimpleRendererImpl>(rtRendererImplSP());
}

QString QmlSimpleRenderer::description() const
{
    const auto *impl = rtSimpleRendererImpl();
    return impl ? impl->description() : QString();
}

void QmlSimpleRenderer::setDescription(const QString &description)
{
    auto *impl = rtSimpleRendererImpl();
    // QString treats null and empty as equal, so writing "" over an unset description emits
    // nothing.
    if (!impl || impl->description() == description)
        return;
    impl->setDescription(description);
    emit descriptionChanged();
}

QString QmlSimpleRenderer::label() const
{
    const auto *impl = rtSimpleRendererImpl();
    return impl ? impl->label() : QString();
}

void QmlSimpleRenderer::setLabel(const QString &label)
{
    auto *impl = rtSimpleRendererImpl();
    if (!impl || impl->label() == label)
        return;
    impl->setLabel(label);
    emit labelChanged();
}

QmlSymbol *QmlSimpleRenderer::symbol() const
{
    const auto *impl = rtSimpleRendererImpl();
    // Wrapping goes through the factory because the core symbol may be of any kind, not known
    // here.
    return impl ? QmlSymbolFactory::create(impl->symbol()) : nullptr;
}

void QmlSimpleRenderer::setSymbol(QmlSymbol *symbol)
{
    auto *impl = rtSimpleRendererImpl();
    if (!impl)
        return;
    // The core symbol is shared, not the wrapper: later property changes through that wrapper
    // reach the renderer, but JSON set on it gives it another core symbol and leaves the renderer
    // with this one.
    impl->setSymbol(symbol ? symbol->rtSymbolImplSP() : nullptr);
    // There is no equality test, so assigning the same symbol again still signals.
    emit symbolChanged();
}

QQmlListProperty<QObject> QmlSimpleRenderer::objects()
{
    // Passing this as the list's object is what lets the static objectAppend find its renderer
    // again.
    return QQmlListProperty<QObject>(this, nullptr, &QmlSimpleRenderer::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlSimpleRenderer::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *renderer = qobject_cast<QmlSimpleRenderer *>(list->object);
    if (!renderer || !object)
        return;
    // With two symbols declared inside one renderer, each is set in turn and the last one stays.
    if (auto *symbol = qobject_cast<QmlSymbol *>(object))
        renderer->setSymbol(symbol);
    // The base append runs for symbols too, not just for the other children.
    QmlRenderer::objectAppend(list, object);
}
