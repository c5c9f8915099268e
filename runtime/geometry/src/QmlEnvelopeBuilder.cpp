/*
 * Gives QML a mutable envelope whose values all live in the core builder held by the base class;
 * reads and writes go through the typed accessors at the end. A single-bound setter compares,
 * stores and then signals, while setXY, setZ and setM store their group in one core call and
 * signal without comparing. The operations that reshape or move the envelope hand their arguments
 * straight to the core builder. Replacing the content from two corners takes another path, through
 * the base's setGeometry.
 */
#include "QmlEnvelopeBuilder.h"

#include "EnvelopeBuilderImpl.h"
#include "EnvelopeImpl.h"
#include "PointImpl.h"
#include "QmlEnvelope.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "SpatialReferenceImpl.h"

// Delegates with a fresh core builder, so an object created from QML has one to read and write
// from the start.
QmlEnvelopeBuilder::QmlEnvelopeBuilder(QObject *parent)
    : QmlEnvelopeBuilder(std::make_shared<QGVImpl::EnvelopeBuilderImpl>(), parent)
{ }

// The builder goes to the base as given, with no check here. Its static type is what entitles the
// accessors below to ask for an EnvelopeBuilderImpl.
QmlEnvelopeBuilder::QmlEnvelopeBuilder(
    const std::shared_ptr<QGVImpl::EnvelopeBuilderImpl> &builder, QObject *parent)
    : QmlGeometryBuilder(builder, parent)
{ }

QmlEnvelopeBuilder::~QmlEnvelopeBuilder() = default;

// Announces the eight bounds without checking which of them changed, then leaves the remaining
// signals to the base. Nothing is stored here, so the core builder must already hold the new
// values when this is called.
void QmlEnvelopeBuilder::emitAllChanged()
{
    emit xMinChanged();
    emit xMaxChanged();
    emit yMinChanged();
    emit yMaxChanged();
    emit zMinChanged();
    emit zMaxChanged();
    emit mMinChanged();
    emit mMaxChanged();
    QmlGeometryBuilder::emitAllChanged();
}

double QmlEnvelopeBuilder::xMin() const
{
    return rtEnvelopeBuilderImpl()->xMin();
}

void QmlEnvelopeBuilder::setXMin(double xMin)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->xMin() == xMin)
        return;
    // Stored before the signal, because directly connected handlers run inside the emit and read
    // the bound back. The other bound setters keep the same order.
    rtEnvelopeBuilderImpl()->setXMin(xMin);
    emit xMinChanged();
}

double QmlEnvelopeBuilder::xMax() const
{
    return rtEnvelopeBuilderImpl()->xMax();
}

void QmlEnvelopeBuilder::setXMax(double xMax)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->xMax() == xMax)
        return;
    rtEnvelopeBuilderImpl()->setXMax(xMax);
    emit xMaxChanged();
}

double QmlEnvelopeBuilder::yMin() const
{
    return rtEnvelopeBuilderImpl()->yMin();
}

void QmlEnvelopeBuilder::setYMin(double yMin)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->yMin() == yMin)
        return;
    rtEnvelopeBuilderImpl()->setYMin(yMin);
    emit yMinChanged();
}

double QmlEnvelopeBuilder::yMax() const
{
    return rtEnvelopeBuilderImpl()->yMax();
}

void QmlEnvelopeBuilder::setYMax(double yMax)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->yMax() == yMax)
        return;
    rtEnvelopeBuilderImpl()->setYMax(yMax);
    emit yMaxChanged();
}

double QmlEnvelopeBuilder::zMin() const
{
    return rtEnvelopeBuilderImpl()->zMin();
}

void QmlEnvelopeBuilder::setZMin(double zMin)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->zMin() == zMin)
        return;
    rtEnvelopeBuilderImpl()->setZMin(zMin);
    emit zMinChanged();
}

double QmlEnvelopeBuilder::zMax() const
{
    return rtEnvelopeBuilderImpl()->zMax();
}

void QmlEnvelopeBuilder::setZMax(double zMax)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->zMax() == zMax)
        return;
    rtEnvelopeBuilderImpl()->setZMax(zMax);
    emit zMaxChanged();
}

double QmlEnvelopeBuilder::mMin() const
{
    return rtEnvelopeBuilderImpl()->mMin();
}

void QmlEnvelopeBuilder::setMMin(double mMin)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->mMin() == mMin)
        return;
    rtEnvelopeBuilderImpl()->setMMin(mMin);
    emit mMinChanged();
}

double QmlEnvelopeBuilder::mMax() const
{
    return rtEnvelopeBuilderImpl()->mMax();
}

void QmlEnvelopeBuilder::setMMax(double mMax)
{
    // Plain equality: NaN never equals, so NaN over NaN stores and signals again.
    if (rtEnvelopeBuilderImpl()->mMax() == mMax)
        return;
    rtEnvelopeBuilderImpl()->setMMax(mMax);
    emit mMaxChanged();
}

double QmlEnvelopeBuilder::width() const
{
    return rtEnvelopeBuilderImpl()->width();
}

double QmlEnvelopeBuilder::height() const
{
    return rtEnvelopeBuilderImpl()->height();
}

double QmlEnvelopeBuilder::depth() const
{
    return rtEnvelopeBuilderImpl()->depth();
}

// Because each read wraps the point anew, two reads of a filled envelope compare unequal in QML,
// where objects are compared by identity.
QmlPoint *QmlEnvelopeBuilder::center() const
{
    return javaScriptOwned<QmlPoint>(rtEnvelopeBuilderImpl()->center());
}

// The arguments run corner by corner (xMin, yMin, xMax, yMax), unlike the signals, which go axis
// by axis. The first signal follows the storing of all four values, so a handler of xMinChanged
// already reads the new yMax. Passing the current values again still signals.
void QmlEnvelopeBuilder::setXY(double xMin, double yMin, double xMax, double yMax)
{
    rtEnvelopeBuilderImpl()->setXY(xMin, yMin, xMax, yMax);
    emit xMinChanged();
    emit xMaxChanged();
    emit yMinChanged();
    emit yMaxChanged();
    emit geometryChanged();
}

// Handing over both bounds in one call avoids a mixed state. To move from 0..10 to 20..30 with the
// single setters, setZMin(20) would be requested while zMax is still 10.
void QmlEnvelopeBuilder::setZ(double zMin, double zMax)
{
    rtEnvelopeBuilderImpl()->setZ(zMin, zMax);
    emit zMinChanged();
    emit zMaxChanged();
    emit geometryChanged();
}

void QmlEnvelopeBuilder::setM(double mMin, double mMax)
{
    rtEnvelopeBuilderImpl()->setM(mMin, mMax);
    emit mMinChanged();
    emit mMaxChanged();
    emit geometryChanged();
}

void QmlEnvelopeBuilder::expandByFactor(double factor)
{
    rtEnvelopeBuilderImpl()->expand(factor);
}

// A null anchor leaves the envelope as it is; it does not fall back to expandByFactor. Note that
// the core call takes the anchor first and the factor second, the reverse of this signature.
void QmlEnvelopeBuilder::expandByFactorWithAnchor(double factor, QmlPoint *anchorPoint)
{
    if (anchorPoint)
        rtEnvelopeBuilderImpl()->expand(anchorPoint->rtPointImplSP(), factor);
}

void QmlEnvelopeBuilder::reaspect(double width, double height)
{
    rtEnvelopeBuilderImpl()->changeAspectRatio(width, height);
}

void QmlEnvelopeBuilder::offsetBy(double offsetX, double offsetY)
{
    rtEnvelopeBuilderImpl()->offsetBy(offsetX, offsetY);
}

// A null point is ignored, so a QML binding that yields null does not disturb the envelope.
void QmlEnvelopeBuilder::centerAtPoint(QmlPoint *center)
{
    if (center)
        rtEnvelopeBuilderImpl()->centerAt(center->rtPointImplSP());
}

void QmlEnvelopeBuilder::unionWithPoint(QmlPoint *point)
{
    if (point)
        rtEnvelopeBuilderImpl()->unionOf(point->rtPointImplSP());
}

// The argument's type selects the envelope overload of unionOf, where unionWithPoint selects the
// point one. No connection to the envelope is made, so changing it later does not repeat the
// union.
void QmlEnvelopeBuilder::unionWithEnvelope(QmlEnvelope *envelope)
{
    if (envelope)
        rtEnvelopeBuilderImpl()->unionOf(envelope->rtEnvelopeImplSP());
}

// The core derives the envelope from the two points, so no sorting into minimum and maximum takes
// place here. Unlike setXY, this method emits nothing itself; whatever is signalled comes from
// setGeometry.
void QmlEnvelopeBuilder::setCorners(QmlPoint *corner1, QmlPoint *corner2)
{
    if (!corner1 || !corner2)
        return;
    setGeometry(std::static_pointer_cast<QGVImpl::GeometryImpl>(
        std::make_shared<QGVImpl::EnvelopeImpl>(corner1->rtPointImplSP(), corner2->rtPointImplSP())));
}

// Bounds of 0, 0, 10 and 5.5 with WKID 4326 give "Envelope(0, 0, 10, 5.5) WKID:4326". Fifteen
// digits hide the usual binary rounding, so 0.1 + 0.2 prints as 0.3, while a large value such as
// 1e20 switches to exponent form, 1e+20.
QString QmlEnvelopeBuilder::toText() const
{
    const auto sr = rtEnvelopeBuilderImpl()->spatialReference();
    // Without a spatial reference the number is 0. The wide type also settles which integer
    // overload of arg is used below.
    const qlonglong wkid = sr ? sr->wkid() : 0;
    // The fill character has no visible effect, since a field width of 0 asks for no padding.
    const QChar blank = QLatin1Char(' ');
    QString text = QStringLiteral("Envelope(%1, %2, %3, %4) WKID:%5");
    // Each arg call replaces the lowest-numbered marker left, so the order of this list decides
    // which bound lands where. After four rounds only %5 remains for the WKID.
    for (double bound : { xMin(), yMin(), xMax(), yMax() })
        text = text.arg(bound, 0, 'g', 15, blank);
    return text.arg(wkid, 0, 10, blank);
}

// The raw pointer does not extend the core builder's life, so it suits calls made on the spot, as
// throughout this class.
QGVImpl::EnvelopeBuilderImpl *QmlEnvelopeBuilder::rtEnvelopeBuilderImpl()
{
    return builderAs<QGVImpl::EnvelopeBuilderImpl>();
}

const QGVImpl::EnvelopeBuilderImpl *QmlEnvelopeBuilder::rtEnvelopeBuilderImpl() const
{
    return builderAs<QGVImpl::EnvelopeBuilderImpl>();
}

// Shares ownership, so a holder can keep the core builder alive beyond this wrapper.
std::shared_ptr<QGVImpl::EnvelopeBuilderImpl> QmlEnvelopeBuilder::rtEnvelopeBuilderImplSP() const
{
    return builderAsSP<QGVImpl::EnvelopeBuilderImpl>();
}
