/*
 * Exposes a core point builder to QML. The base class holds the builder, and each call here
 * fetches it in its concrete type, so no coordinate is cached on this side. Single-coordinate
 * writes compare with the current value first and signal only on a difference, while the paired
 * writes store and signal without comparing. Signals go out after the core is updated, so a
 * handler reads the new values.
 */
#include "QmlPointBuilder.h"

#include "PointBuilderImpl.h"
#include "SpatialReferenceImpl.h"

namespace {

// Plain equality: NaN never equals, so writing NaN over NaN stores and signals again.
template<typename Setter>
bool pointBuilderStore(double current, double value, Setter set)
{
    // Zero and minus zero compare equal, so writing -0.0 over 0.0 is dropped without a signal.
    if (current == value)
        return false;
    set(value);
    return true;
}

} // namespace

QmlPointBuilder::QmlPointBuilder(QObject *parent)
    : QmlPointBuilder(std::make_shared<QGVImpl::PointBuilderImpl>(), parent)
{ }

QmlPointBuilder::QmlPointBuilder(const std::shared_ptr<QGVImpl::PointBuilderImpl> &builder, QObject *parent)
    : QmlGeometryBuilder(builder, parent)
{ }

QmlPointBuilder::~QmlPointBuilder() = default;

void QmlPointBuilder::emitAllChanged()
{
    emit xChanged();
    emit yChanged();
    emit zChanged();
    emit mChanged();
    // The base comes last, so directly connected handlers of the four coordinate signals run
    // before those of whatever the base emits.
    QmlGeometryBuilder::emitAllChanged();
}

double QmlPointBuilder::x() const
{
    return rtPointBuilderImpl()->x();
}

void QmlPointBuilder::setX(double x)
{
    if (pointBuilderStore(this->x(), x, [this](double v) { rtPointBuilderImpl()->setX(v); }))
        emit xChanged();
}

double QmlPointBuilder::y() const
{
    return rtPointBuilderImpl()->y();
}

void QmlPointBuilder::setY(double y)
{
    if (pointBuilderStore(this->y(), y, [this](double v) { rtPointBuilderImpl()->setY(v); }))
        emit yChanged();
}

double QmlPointBuilder::z() const
{
    return rtPointBuilderImpl()->z();
}

void QmlPointBuilder::setZ(double z)
{
    if (pointBuilderStore(this->z(), z, [this](double v) { rtPointBuilderImpl()->setZ(v); }))
        emit zChanged();
}

double QmlPointBuilder::m() const
{
    return rtPointBuilderImpl()->m();
}

void QmlPointBuilder::setM(double m)
{
    if (pointBuilderStore(this->m(), m, [this](double v) { rtPointBuilderImpl()->setM(v); }))
        emit mChanged();
}

void QmlPointBuilder::setXY(double x, double y)
{
    // One core call sets both coordinates before the first signal, so an xChanged handler already
    // sees the new y.
    rtPointBuilderImpl()->setXY(x, y);
    emit xChanged();
    emit yChanged();
    emit geometryChanged();
}

void QmlPointBuilder::offsetBy(double offsetX, double offsetY)
{
    rtPointBuilderImpl()->offsetBy(offsetX, offsetY);
    emit xChanged();
    emit yChanged();
    emit geometryChanged();
}

QString QmlPointBuilder::toText() const
{
    const auto sr = rtPointBuilderImpl()->spatialReference();
    const qlonglong wkid = sr ? sr->wkid() : 0;
    const QChar blank = QLatin1Char(' ');
    // Each call fills the lowest-numbered placeholder left, so the nesting runs from the innermost
    // x outwards and must match the order in the text. Precision -1 means the default six digits:
    // 1234567 prints as 1.23457e+06.
    const auto number
        = [blank](const QString &text, double value) { return text.arg(value, 0, 'g', -1, blank); };
    QString text;
    if (hasZ() && hasM())
        text = number(
            number(number(number(QStringLiteral("Point(%1, %2, %3, %4) WKID:%5"), x()), y()), z()), m());
    else if (hasZ())
        text = number(number(number(QStringLiteral("PointZ(%1, %2, %3) WKID:%4"), x()), y()), z());
    else if (hasM())
        text = number(number(number(QStringLiteral("PointM(%1, %2, %3) WKID:%4"), x()), y()), m());
    else
        text = number(number(QStringLiteral("Point(%1, %2) WKID:%3"), x()), y());
    // One placeholder is left in each of the four forms, and it takes the WKID in base 10.
    return text.arg(wkid, 0, 10, blank);
}

QGVImpl::PointBuilderImpl *QmlPointBuilder::rtPointBuilderImpl()
{
    return builderAs<QGVImpl::PointBuilderImpl>();
}

const QGVImpl::PointBuilderImpl *QmlPointBuilder::rtPointBuilderImpl() const
{
    return builderAs<QGVImpl::PointBuilderImpl>();
}

std::shared_ptr<QGVImpl::PointBuilderImpl> QmlPointBuilder::rtPointBuilderImplSP() const
{
    return builderAsSP<QGVImpl::PointBuilderImpl>();
}
