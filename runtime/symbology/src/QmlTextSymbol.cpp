/*
 * Implements a text symbol for QML as a thin layer over a TextSymbolImpl that the base class
 * holds. Each getter fetches that object and falls back to an empty, zero or false value when
 * there is none. Each setter fetches it too, returns early if it is missing or the value is
 * unchanged, and otherwise stores first and emits second, so a handler that reads back sees the
 * new value. emitAllChanged announces every property at once, without comparing anything.
 */
#include "QmlTextSymbol.h"

#include "TextSymbolImpl.h"

using QGVImpl::TextSymbolImpl;

// Delegates to the wrapping constructor with a fresh TextSymbolImpl, so a symbol declared in QML
// starts with an object behind it.
QmlTextSymbol::QmlTextSymbol(QObject *parent)
    : QmlTextSymbol(std::make_shared<TextSymbolImpl>(), parent)
{ }

// The impl goes to the base class and is not kept here. That leaves one pointer to maintain, and
// the accessors below look it up on each call.
QmlTextSymbol::QmlTextSymbol(const std::shared_ptr<TextSymbolImpl> &impl, QObject *parent)
    : QmlMarkerSymbol(impl, parent)
{ }

QmlTextSymbol::~QmlTextSymbol() = default;

// May return null, when the held object is not a text symbol, so callers must test the result.
const TextSymbolImpl *QmlTextSymbol::rtTextSymbolImpl() const
{
    return rtSymbolImplAs<TextSymbolImpl>();
}

TextSymbolImpl *QmlTextSymbol::rtTextSymbolImpl()
{
    return rtSymbolImplAs<TextSymbolImpl>();
}

// The cast gives an empty pointer if the held symbol is of another kind. Otherwise the result
// shares ownership with the base class's pointer, so it stays valid even if the wrapper goes away.
std::shared_ptr<TextSymbolImpl> QmlTextSymbol::rtTextSymbolImplSP() const
{
    return std::dynamic_pointer_cast<TextSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<TextSymbolImpl> QmlTextSymbol::rtTextSymbolImplSP()
{
    return std::dynamic_pointer_cast<TextSymbolImpl>(rtSymbolImplSP());
}

QColor QmlTextSymbol::backgroundColor() const
{
    const auto *impl = rtTextSymbolImpl();
    // An invalid QColor stands for no text symbol; test it with isValid().
    return impl ? impl->backgroundColor() : QColor();
}

// Pattern for the setters below: the null test comes first because the comparison dereferences
// impl, and an equal value returns without a signal, which also stops two-way bindings from
// chasing each other.
void QmlTextSymbol::setBackgroundColor(const QColor &value)
{
    auto *impl = rtTextSymbolImpl();
    // QColor's equality also compares the colour spec, so the same shade given as HSV instead of
    // RGB counts as a change.
    if (!impl || impl->backgroundColor() == value)
        return;
    impl->setBackgroundColor(value);
    emit backgroundColorChanged();
}

QColor QmlTextSymbol::color() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->color() : QColor();
}

void QmlTextSymbol::setColor(const QColor &value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || impl->color() == value)
        return;
    impl->setColor(value);
    emit colorChanged();
}

QmlEnums::FontDecoration QmlTextSymbol::fontDecoration() const
{
    const auto *impl = rtTextSymbolImpl();
    // Goes through int because the QML enum and the runtime enum are separate types. With no impl
    // the result is whichever enumerator has the value 0.
    return QmlEnums::FontDecoration(impl ? int(impl->fontDecoration()) : 0);
}

void QmlTextSymbol::setFontDecoration(QmlEnums::FontDecoration value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || int(impl->fontDecoration()) == int(value))
        return;
    // The cast carries the number over unchanged, so both enums must give the same number to the
    // same meaning. Reordering only one of them would silently select another decoration. The
    // style, weight and alignment properties depend on this too.
    impl->setFontDecoration(Qelvo::TerrikRuntime::FontDecoration(value));
    emit fontDecorationChanged();
}

QString QmlTextSymbol::fontFamily() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->fontFamily() : QString();
}

void QmlTextSymbol::setFontFamily(const QString &value)
{
    auto *impl = rtTextSymbolImpl();
    // QString treats null and empty as equal, so writing "" over an unset family emits nothing.
    if (!impl || impl->fontFamily() == value)
        return;
    impl->setFontFamily(value);
    emit fontFamilyChanged();
}

QmlEnums::FontStyle QmlTextSymbol::fontStyle() const
{
    const auto *impl = rtTextSymbolImpl();
    return QmlEnums::FontStyle(impl ? int(impl->fontStyle()) : 0);
}

void QmlTextSymbol::setFontStyle(QmlEnums::FontStyle value)
{
    auto *impl = rtTextSymbolImpl();
    // Compared as ints, since the two enum types have no common comparison.
    if (!impl || int(impl->fontStyle()) == int(value))
        return;
    impl->setFontStyle(Qelvo::TerrikRuntime::FontStyle(value));
    emit fontStyleChanged();
}

QmlEnums::FontWeight QmlTextSymbol::fontWeight() const
{
    const auto *impl = rtTextSymbolImpl();
    return QmlEnums::FontWeight(impl ? int(impl->fontWeight()) : 0);
}

void QmlTextSymbol::setFontWeight(QmlEnums::FontWeight value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || int(impl->fontWeight()) == int(value))
        return;
    impl->setFontWeight(Qelvo::TerrikRuntime::FontWeight(value));
    emit fontWeightChanged();
}

QmlEnums::HorizontalAlignment QmlTextSymbol::horizontalAlignment() const
{
    const auto *impl = rtTextSymbolImpl();
    return QmlEnums::HorizontalAlignment(impl ? int(impl->horizontalAlignment()) : 0);
}

void QmlTextSymbol::setHorizontalAlignment(QmlEnums::HorizontalAlignment value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || int(impl->horizontalAlignment()) == int(value))
        return;
    impl->setHorizontalAlignment(Qelvo::TerrikRuntime::HorizontalAlignment(value));
    emit horizontalAlignmentChanged();
}

float QmlTextSymbol::size() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->size() : 0.0f;
}

void QmlTextSymbol::setSize(float value)
{
    auto *impl = rtTextSymbolImpl();
    // An exact float comparison without tolerance: with 12 stored, writing 12 again is silent,
    // while 12.01 is stored and announced. The outline and halo widths work the same way.
    if (!impl || impl->size() == value)
        return;
    impl->setSize(value);
    emit sizeChanged();
}

QString QmlTextSymbol::text() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->text() : QString();
}

void QmlTextSymbol::setText(const QString &value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || impl->text() == value)
        return;
    impl->setText(value);
    emit textChanged();
}

QmlEnums::VerticalAlignment QmlTextSymbol::verticalAlignment() const
{
    const auto *impl = rtTextSymbolImpl();
    return QmlEnums::VerticalAlignment(impl ? int(impl->verticalAlignment()) : 0);
}

void QmlTextSymbol::setVerticalAlignment(QmlEnums::VerticalAlignment value)
{
    auto *impl = rtTextSymbolImpl();
    // Both sides are reduced to their numbers here as well, and the write below casts back to the
    // runtime enum.
    if (!impl || int(impl->verticalAlignment()) == int(value))
        return;
    impl->setVerticalAlignment(Qelvo::TerrikRuntime::VerticalAlignment(value));
    emit verticalAlignmentChanged();
}

QColor QmlTextSymbol::outlineColor() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->outlineColor() : QColor();
}

void QmlTextSymbol::setOutlineColor(const QColor &value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || impl->outlineColor() == value)
        return;
    impl->setOutlineColor(value);
    emit outlineColorChanged();
}

float QmlTextSymbol::outlineWidth() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->outlineWidth() : 0.0f;
}

void QmlTextSymbol::setOutlineWidth(float value)
{
    auto *impl = rtTextSymbolImpl();
    // A width of 0 is handled like any other value: it is stored and announced if the old width
    // differed.
    if (!impl || impl->outlineWidth() == value)
        return;
    impl->setOutlineWidth(value);
    emit outlineWidthChanged();
}

QColor QmlTextSymbol::haloColor() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->haloColor() : QColor();
}

void QmlTextSymbol::setHaloColor(const QColor &value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || impl->haloColor() == value)
        return;
    impl->setHaloColor(value);
    emit haloColorChanged();
}

float QmlTextSymbol::haloWidth() const
{
    const auto *impl = rtTextSymbolImpl();
    return impl ? impl->haloWidth() : 0.0f;
}

void QmlTextSymbol::setHaloWidth(float value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || impl->haloWidth() == value)
        return;
    impl->setHaloWidth(value);
    emit haloWidthChanged();
}

bool QmlTextSymbol::kerningEnabled() const
{
    const auto *impl = rtTextSymbolImpl();
    // False can mean either that kerning is off or that there is no text symbol behind the
    // wrapper.
    return impl ? impl->kerningEnabled() : false;
}

void QmlTextSymbol::setKerningEnabled(bool value)
{
    auto *impl = rtTextSymbolImpl();
    if (!impl || impl->kerningEnabled() == value)
        return;
    impl->setKerningEnabled(value);
    emit kerningEnabledChanged();
}

// Makes bindings read everything again, as is needed when the whole object behind the wrapper has
// been replaced and single setters never ran. A new property must be added to this list, or its
// bindings would keep showing the old value.
void QmlTextSymbol::emitAllChanged()
{
    // Calls the base version first so that the inherited properties are announced too; leaving it
    // out would make those stale.
    QmlMarkerSymbol::emitAllChanged();
    emit backgroundColorChanged();
    emit colorChanged();
    emit fontDecorationChanged();
    emit fontFamilyChanged();
    emit fontStyleChanged();
    emit fontWeightChanged();
    emit horizontalAlignmentChanged();
    emit sizeChanged();
    emit textChanged();
    emit verticalAlignmentChanged();
    emit outlineColorChanged();
    emit outlineWidthChanged();
    emit haloColorChanged();
    emit haloWidthChanged();
    emit kerningEnabledChanged();
}
