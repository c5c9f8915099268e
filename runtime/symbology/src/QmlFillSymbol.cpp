/*
 * Gives the fill symbols their common colour and outline properties, read from and written to the
 * core symbol in the base class. Each access casts that core symbol to the fill type first and
 * copes with a null result. Outlines cross the boundary as shared core symbols, so the getter has
 * to build a wrapper while the setter passes on the core object.
 */
#include "QmlFillSymbol.h"

#include "FillSymbolImpl.h"
#include "LineSymbolImpl.h"
#include "QmlSimpleLineSymbol.h"
#include "QmlSymbolFactory.h"

QmlFillSymbol::QmlFillSymbol(const std::shared_ptr<QGVImpl::FillSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlFillSymbol::~QmlFillSymbol() = default;

const QGVImpl::FillSymbolImpl *QmlFillSymbol::rtFillSymbolImpl() const
{
    return rtSymbolImplAs<QGVImpl::FillSymbolImpl>();
}

QGVImpl::FillSymbolImpl *QmlFillSymbol::rtFillSymbolImpl()
{
    return rtSymbolImplAs<QGVImpl::FillSymbolImpl>();
}

std::shared_ptr<QGVImpl::FillSymbolImpl> QmlFillSymbol::rtFillSymbolImplSP() const
{
    return std::dynamic_pointer_cast<QGVImpl::FillSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<QGVImpl::FillSymbolImpl> QmlFillSymbol::rtFillSymbolImplSP()
{
    return std::dynamic_pointer_cast<QGVImpl::FillSymbolImpl>(rtSymbolImplSP());
}

QColor QmlFillSymbol::color() const
{
    const auto *impl = rtFillSymbolImpl();
    // An invalid QColor stands for no fill symbol.
    return impl ? impl->color() : QColor();
}

void QmlFillSymbol::setColor(const QColor &color)
{
    auto *impl = rtFillSymbolImpl();
    if (!impl || impl->color() == color)
        return;
    impl->setColor(color);
    emit colorChanged();
}

QmlLineSymbol *QmlFillSymbol::outline() const
{
    const auto *impl = rtFillSymbolImpl();
    if (!impl || !impl->outline())
        return nullptr;
    QmlSymbol *symbol = QmlSymbolFactory::create(impl->outline());
    if (auto *line = qobject_cast<QmlSimpleLineSymbol *>(symbol))
        return line;
    // The factory has already made a wrapper by now; it is not returned to the caller, so it must
    // be deleted here or it would leak. Deleting null is harmless.
    delete symbol;
    return nullptr;
}

void QmlFillSymbol::setOutline(QmlLineSymbol *outline)
{
    auto *impl = rtFillSymbolImpl();
    if (!impl)
        return;
    // Later changes made through the given line's wrapper reach this outline too, since both refer
    // to one core object.
    impl->setOutline(outline ? outline->rtLineSymbolImplSP() : nullptr);
    emit outlineChanged();
}

void QmlFillSymbol::emitAllChanged()
{
    emit colorChanged();
    emit outlineChanged();
}
