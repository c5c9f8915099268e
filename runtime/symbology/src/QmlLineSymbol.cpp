/*
 * Gives QML the colour, width and antialiasing of a line symbol whose values live in the core
 * object. Each accessor fetches the core object anew and casts it to the line class, since JSON
 * can put another object there between calls. Setters write to the core first and signal
 * afterwards, and only for a value that differs.
 */
#include "QmlLineSymbol.h"

#include "LineSymbolImpl.h"

QmlLineSymbol::QmlLineSymbol(const std::shared_ptr<QGVImpl::LineSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlLineSymbol::~QmlLineSymbol() = default;

const QGVImpl::LineSymbolImpl *QmlLineSymbol::rtLineSymbolImpl() const
{
    return rtSymbolImplAs<QGVImpl::LineSymbolImpl>();
}

QGVImpl::LineSymbolImpl *QmlLineSymbol::rtLineSymbolImpl()
{
    return rtSymbolImplAs<QGVImpl::LineSymbolImpl>();
}

std::shared_ptr<QGVImpl::LineSymbolImpl> QmlLineSymbol::rtLineSymbolImplSP() const
{
    // The result shares ownership with the base's pointer, and is null for a core symbol of
    // another class.
    return std::dynamic_pointer_cast<QGVImpl::LineSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<QGVImpl::LineSymbolImpl> QmlLineSymbol::rtLineSymbolImplSP()
{
    return std::dynamic_pointer_cast<QGVImpl::LineSymbolImpl>(rtSymbolImplSP());
}

QColor QmlLineSymbol::color() const
{
    const auto *impl = rtLineSymbolImpl();
    return impl ? impl->color() : QColor();
}

void QmlLineSymbol::setColor(const QColor &color)
{
    auto *impl = rtLineSymbolImpl();
    // Stopping at an equal value keeps a handler that writes the same colour back from looping.
    if (!impl || impl->color() == color)
        return;
    impl->setColor(color);
    emit colorChanged();
}

float QmlLineSymbol::width() const
{
    const auto *impl = rtLineSymbolImpl();
    return impl ? impl->width() : 0.0f;
}

void QmlLineSymbol::setWidth(float width)
{
    // Exact comparison: a NaN is always a change.
    auto *impl = rtLineSymbolImpl();
    if (!impl || impl->width() == width)
        return;
    impl->setWidth(width);
    emit widthChanged();
}

bool QmlLineSymbol::antiAlias() const
{
    const auto *impl = rtLineSymbolImpl();
    return impl ? impl->isAntiAlias() : false;
}

void QmlLineSymbol::setAntiAlias(bool antiAlias)
{
    auto *impl = rtLineSymbolImpl();
    if (!impl || impl->isAntiAlias() == antiAlias)
        return;
    impl->setAntiAlias(antiAlias);
    emit antiAliasChanged();
}

// Signals the three properties without comparing old and new values.
void QmlLineSymbol::emitAllChanged()
{
    emit colorChanged();
    emit widthChanged();
    emit antiAliasChanged();
}
