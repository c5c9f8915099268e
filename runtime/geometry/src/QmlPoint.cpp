/*
 * Offers a point to QML whose coordinates can be written only while the object is being created.
 * Each accepted write goes to m_builder, and setPointFromBuilder then passes the builder to
 * rebuildFrom. Coordinate reads come from the geometry, not from the builder.
 */
#include "QmlPoint.h"

#include "PointBuilderImpl.h"
#include "PointImpl.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

namespace {

// Both numbers and equal; a NaN on either side is a change.
bool sameCoordinate(double a, double b)
{
    return !qIsNaN(a) && !qIsNaN(b) && a == b;
}

} // namespace

QmlPoint::QmlPoint(QObject *parent)
    : QmlGeometry(std::make_shared<QGVImpl::PointImpl>(), parent)
    , m_builder(std::make_shared<QGVImpl::PointBuilderImpl>())
{ }

// m_builder stays null for a wrapped core point: coordinate writes are then ignored, and hasZ and
// hasM are answered by the base class.
QmlPoint::QmlPoint(const std::shared_ptr<QGVImpl::PointImpl> &point, QObject *parent)
    : QmlGeometry(point, parent)
{ }

QmlPoint::~QmlPoint() = default;

void QmlPoint::componentComplete()
{
    // Runs ahead of the base completion and the signals, so that handlers read coordinates from
    // the finished geometry.
    setPointFromBuilder();
    QmlGeometry::componentComplete();
    // NaN stands for a coordinate without a value and is not announced: with x 1, y 2 and the rest
    // NaN, only xChanged and yChanged are emitted. setCoordinate emits none of these itself.
    if (!qIsNaN(x()))
        emit xChanged();
    if (!qIsNaN(y()))
        emit yChanged();
    if (!qIsNaN(z()))
        emit zChanged();
    if (!qIsNaN(m()))
        emit mChanged();
}

bool QmlPoint::hasZ() const
{
    return m_builder ? m_builder->hasZ() : QmlGeometry::hasZ();
}

bool QmlPoint::hasM() const
{
    return m_builder ? m_builder->hasM() : QmlGeometry::hasM();
}

QmlSpatialReference *QmlPoint::spatialReference() const
{
    return spatialReferenceOf(m_builder.get());
}

void QmlPoint::setSpatialReference(QmlSpatialReference *spatialReference)
{
    assignSpatialReference(spatialReference, m_spatialReferenceConnection);
}

void QmlPoint::setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    applySpatialReference(m_builder.get(), spatialReference);
}

double QmlPoint::x() const
{
    return rtPointImpl()->x();
}

void QmlPoint::setX(double x)
{
    setCoordinate(X, x);
}

double QmlPoint::y() const
{
    return rtPointImpl()->y();
}

void QmlPoint::setY(double y)
{
    setCoordinate(Y, y);
}

double QmlPoint::z() const
{
    return rtPointImpl()->z();
}

void QmlPoint::setZ(double z)
{
    setCoordinate(Z, z);
}

double QmlPoint::m() const
{
    return rtPointImpl()->m();
}

void QmlPoint::setM(double m)
{
    setCoordinate(M, m);
}

void QmlPoint::setCoordinate(Coordinate coordinate, double value)
{
    // A write after creation is dropped without a refusal.
    if (!isInstantiating() || !m_builder)
        return;
    // Indexed by coordinate below, so the order here has to match the values of the Coordinate
    // enum.
    const double current[4] = { m_builder->x(), m_builder->y(), m_builder->z(), m_builder->m() };
    // m_written lets the first write through even if it equals what the builder already reports.
    // After that, writing 5 twice stops here the second time, while a NaN counts as different and
    // is applied each time.
    if (m_written[coordinate] && sameCoordinate(current[coordinate], value))
        return;
    m_written[coordinate] = true;
    switch (coordinate) {
    case X:
        m_builder->setX(value);
        break;
    case Y:
        m_builder->setY(value);
        break;
    case Z:
        m_builder->setZ(value);
        break;
    case M:
        m_builder->setM(value);
        break;
    }
    setPointFromBuilder();
}

QString QmlPoint::toText() const
{
    const auto sr = rtPointImpl()->spatialReference();
    // A point without a spatial reference is printed with WKID 0.
    const qlonglong wkid = sr ? sr->wkid() : 0;
    const QChar blank = QLatin1Char(' ');
    // QString::arg fills the lowest-numbered marker left, so the innermost call below fills %1
    // with x and each outer call the next one. A point with z and values 1, 2 and 3 under WKID
    // 4326 gives "PointZ(1, 2, 3) WKID:4326".
    const auto number = [blank](QString text, double value) { return text.arg(value, 0, 'g', -1, blank); };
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
    // Must come last: by now the one marker left is the WKID's, whether it is %3, %4 or %5.
    return text.arg(wkid, 0, 10, blank);
}

void QmlPoint::setPointFromBuilder()
{
    rebuildFrom(m_builder.get());
}

QGVImpl::PointImpl *QmlPoint::rtPointImpl()
{
    // The result is borrowed and does not keep the core point alive; code that must hold on to it
    // should take rtPointImplSP.
    return geometryAs<QGVImpl::PointImpl>().get();
}

const QGVImpl::PointImpl *QmlPoint::rtPointImpl() const
{
    return geometryAs<QGVImpl::PointImpl>().get();
}

std::shared_ptr<QGVImpl::PointImpl> QmlPoint::rtPointImplSP() const
{
    return geometryAs<QGVImpl::PointImpl>();
}
