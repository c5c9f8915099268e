/*
 * Presents a core composite symbol to QML, with its layers behind a list model that is made on
 * first request and then kept. Child objects declared in QML arrive through the append callback,
 * which puts symbols into that model and hands each child on to the base object list. The core
 * symbol itself lives in the base class, and the accessors here cast it to the composite type.
 */
#include "QmlCompositeSymbol.h"

#include "CompositeSymbolImpl.h"
#include "QmlSymbolListModel.h"

QmlCompositeSymbol::QmlCompositeSymbol(QObject *parent)
    : QmlCompositeSymbol(std::make_shared<QGVImpl::CompositeSymbolImpl>(), parent)
{ }

QmlCompositeSymbol::QmlCompositeSymbol(
    const std::shared_ptr<QGVImpl::CompositeSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlCompositeSymbol::~QmlCompositeSymbol() = default;

const QGVImpl::CompositeSymbolImpl *QmlCompositeSymbol::rtCompositeSymbolImpl() const
{
    return rtSymbolImplAs<QGVImpl::CompositeSymbolImpl>();
}

QGVImpl::CompositeSymbolImpl *QmlCompositeSymbol::rtCompositeSymbolImpl()
{
    return rtSymbolImplAs<QGVImpl::CompositeSymbolImpl>();
}

std::shared_ptr<QGVImpl::CompositeSymbolImpl> QmlCompositeSymbol::rtCompositeSymbolImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::CompositeSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<QGVImpl::CompositeSymbolImpl> QmlCompositeSymbol::rtCompositeSymbolImplSP()
{
    return std::dynamic_pointer_cast<QGVImpl::CompositeSymbolImpl>(rtSymbolImplSP());
}

QmlSymbolListModel *QmlCompositeSymbol::symbols() const
{
    // Later reads return the same pointer, so QML views stay bound to one model.
    if (m_symbols)
        return m_symbols;
    const auto *impl = rtCompositeSymbolImpl();
    // A null result is not stored, so a later read tries again.
    if (!impl || !impl->symbols())
        return nullptr;
    m_symbols = new QmlSymbolListModel(impl->symbols(), const_cast<QmlCompositeSymbol *>(this));
    return m_symbols;
}

QQmlListProperty<QObject> QmlCompositeSymbol::objects()
{
    return QQmlListProperty<QObject>(this, nullptr, &QmlCompositeSymbol::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlCompositeSymbol::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *composite = qobject_cast<QmlCompositeSymbol *>(list->object);
    if (!composite || !object)
        return;
    // Children that are no symbol skip the model but are still recorded below.
    if (auto *symbol = qobject_cast<QmlSymbol *>(object)) {
        if (auto *model = composite->symbols())
            model->append(symbol);
    }
    QmlObject::objectAppend(list, object);
}

void QmlCompositeSymbol::emitAllChanged()
{
    QmlSymbol::emitAllChanged();
    emit symbolsChanged();
}
