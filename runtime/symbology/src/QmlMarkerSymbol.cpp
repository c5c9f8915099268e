/*
 * Connects the QML properties of a marker symbol to the core symbol that holds their values.
 * Getters read the core and fall back to zero when it is missing or of another class. Setters go
 * through one helper, assign, which compares, writes and reports whether it wrote; its answer
 * decides if the change signal is sent. The helper takes the core getter and setter as member
 * pointers, so the rule for what counts as a change is in one place.
 */
#include "QmlMarkerSymbol.h"

#include "MarkerSymbolImpl.h"

using QGVImpl::MarkerSymbolImpl;

namespace {

// Hands a value to the core when it differs from the current one (exactly: a NaN always does); true
// when it did.
template<typename T>
bool assign(
    MarkerSymbolImpl *impl, T (MarkerSymbolImpl::*get)() const, void (MarkerSymbolImpl::*set)(T), T value)
{
    // The null test must come first, as the getter is called through this pointer. A missing core
    // symbol thus looks like an unchanged value to the caller, and no signal follows.
    if (!impl || (impl->*get)() == value)
        return false;
    (impl->*set)(value);
    // If the core holds 45, assigning 45 returns false and assigning 90 writes it and returns
    // true.
    return true;
}

} // namespace

QmlMarkerSymbol::QmlMarkerSymbol(const std::shared_ptr<MarkerSymbolImpl> &impl, QObject *parent)
    : QmlSymbol(impl, parent)
{ }

QmlMarkerSymbol::~QmlMarkerSymbol() = default;

const MarkerSymbolImpl *QmlMarkerSymbol::rtMarkerSymbolImpl() const
{
    return rtSymbolImplAs<MarkerSymbolImpl>();
}

MarkerSymbolImpl *QmlMarkerSymbol::rtMarkerSymbolImpl()
{
    return rtSymbolImplAs<MarkerSymbolImpl>();
}

std::shared_ptr<MarkerSymbolImpl> QmlMarkerSymbol::rtMarkerSymbolImplSP() const
{
    // Shares ownership with the base's pointer, so the core symbol stays alive while the caller
    // holds the result.
    return std::dynamic_pointer_cast<MarkerSymbolImpl>(rtSymbolImplSP());
}

std::shared_ptr<MarkerSymbolImpl> QmlMarkerSymbol::rtMarkerSymbolImplSP()
{
    return std::dynamic_pointer_cast<MarkerSymbolImpl>(rtSymbolImplSP());
}

float QmlMarkerSymbol::angle() const
{
    const auto *impl = rtMarkerSymbolImpl();
    return impl ? impl->angle() : 0.0f;
}

void QmlMarkerSymbol::setAngle(float angle)
{
    // The compiler deduces T from the getter, the setter and the value, and all three must agree;
    // here T is float.
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::angle, &MarkerSymbolImpl::setAngle, angle))
        emit angleChanged();
}

QmlEnums::SymbolAngleAlignment QmlMarkerSymbol::angleAlignment() const
{
    const auto *impl = rtMarkerSymbolImpl();
    // Going through int gives both branches one type; without a core symbol the result is the
    // enumerator numbered 0.
    return QmlEnums::SymbolAngleAlignment(impl ? int(impl->angleAlignment()) : 0);
}

void QmlMarkerSymbol::setAngleAlignment(QmlEnums::SymbolAngleAlignment angleAlignment)
{
    // The value must be converted to the core enum before the call, because the QML enum would
    // give a second, conflicting T.
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::angleAlignment, &MarkerSymbolImpl::setAngleAlignment,
            Qelvo::TerrikRuntime::SymbolAngleAlignment(angleAlignment)))
        emit angleAlignmentChanged();
}

float QmlMarkerSymbol::leaderOffsetX() const
{
    const auto *impl = rtMarkerSymbolImpl();
    return impl ? impl->leaderOffsetX() : 0.0f;
}

void QmlMarkerSymbol::setLeaderOffsetX(float leaderOffsetX)
{
    // Each offset is compared and signalled by itself; writing X does not announce Y.
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::leaderOffsetX, &MarkerSymbolImpl::setLeaderOffsetX,
            leaderOffsetX))
        emit leaderOffsetXChanged();
}

float QmlMarkerSymbol::leaderOffsetY() const
{
    const auto *impl = rtMarkerSymbolImpl();
    return impl ? impl->leaderOffsetY() : 0.0f;
}

void QmlMarkerSymbol::setLeaderOffsetY(float leaderOffsetY)
{
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::leaderOffsetY, &MarkerSymbolImpl::setLeaderOffsetY,
            leaderOffsetY))
        emit leaderOffsetYChanged();
}

float QmlMarkerSymbol::offsetX() const
{
    const auto *impl = rtMarkerSymbolImpl();
    return impl ? impl->offsetX() : 0.0f;
}

void QmlMarkerSymbol::setOffsetX(float offsetX)
{
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::offsetX, &MarkerSymbolImpl::setOffsetX, offsetX))
        emit offsetXChanged();
}

float QmlMarkerSymbol::offsetY() const
{
    const auto *impl = rtMarkerSymbolImpl();
    return impl ? impl->offsetY() : 0.0f;
}

void QmlMarkerSymbol::setOffsetY(float offsetY)
{
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::offsetY, &MarkerSymbolImpl::setOffsetY, offsetY))
        emit offsetYChanged();
}

QmlEnums::RotationType QmlMarkerSymbol::rotationType() const
{
    const auto *impl = rtMarkerSymbolImpl();
    // As with the alignment, the number passes through unchanged, so both enums must use the same
    // numbering.
    return QmlEnums::RotationType(impl ? int(impl->rotationType()) : 0);
}

void QmlMarkerSymbol::setRotationType(QmlEnums::RotationType rotationType)
{
    if (assign(rtMarkerSymbolImpl(), &MarkerSymbolImpl::rotationType, &MarkerSymbolImpl::setRotationType,
            Qelvo::TerrikRuntime::RotationType(rotationType)))
        emit rotationTypeChanged();
}

// Announces the properties of this level without comparing values. A property added to the class
// needs its signal here too, or a caller relying on this method leaves its bindings stale.
void QmlMarkerSymbol::emitAllChanged()
{
    emit angleChanged();
    emit angleAlignmentChanged();
    emit leaderOffsetXChanged();
    emit leaderOffsetYChanged();
    emit offsetXChanged();
    emit offsetYChanged();
    emit rotationTypeChanged();
}
