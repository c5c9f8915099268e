/*
 * Lets QML build an envelope by setting properties, or wraps a finished core envelope. In the
 * first case writes collect in a builder while the object is being instantiated, and
 * componentComplete turns the builder into the envelope and announces the values. The bound, size
 * and center getters read the envelope held by the base, not the builder, so a written bound shows
 * only after a rebuild.
 */
#include "QmlEnvelope.h"

#include "EnvelopeBuilderImpl.h"
#include "EnvelopeImpl.h"
#include "PointImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPoint.h"
#include "QmlSpatialReference.h"
#include "SpatialReferenceImpl.h"

using QGVImpl::EnvelopeBuilderImpl;

QmlEnvelope::QmlEnvelope(QObject *parent)
    : QmlGeometry(std::make_shared<QGVImpl::EnvelopeImpl>(), parent)
    , m_builder(std::make_shared<EnvelopeBuilderImpl>())
{ }

// No builder is made, so setBound ignores writes, and hasZ and hasM ask the base.
QmlEnvelope::QmlEnvelope(const std::shared_ptr<QGVImpl::EnvelopeImpl> &envelope, QObject *parent)
    : QmlGeometry(envelope, parent)
{ }

QmlEnvelope::~QmlEnvelope() = default;

void QmlEnvelope::componentComplete()
{
    // Must come first, so that the base completes and the values below are read with the envelope
    // already rebuilt.
    setEnvelopeFromBuilder();
    QmlGeometry::componentComplete();
    const std::pair<double, void (QmlEnvelope::*)()> values[] = {
        { xMin(), &QmlEnvelope::xMinChanged },
        { xMax(), &QmlEnvelope::xMaxChanged },
        { yMin(), &QmlEnvelope::yMinChanged },
        { yMax(), &QmlEnvelope::yMaxChanged },
        { zMin(), &QmlEnvelope::zMinChanged },
        { zMax(), &QmlEnvelope::zMaxChanged },
        { mMin(), &QmlEnvelope::mMinChanged },
        { mMax(), &QmlEnvelope::mMaxChanged },
        { width(), &QmlEnvelope::widthChanged },
        { height(), &QmlEnvelope::heightChanged },
        { depth(), &QmlEnvelope::depthChanged },
    };
    // NaN marks a value that is not there, so it is not announced. All values were read before the
    // first signal, so a handler cannot change which signals of this loop follow.
    for (const auto &value : values) {
        if (!qIsNaN(value.first))
            emit(this->*value.second)();
    }
    if (rtEnvelopeImpl()->center())
        emit centerChanged();
}

bool QmlEnvelope::hasZ() const
{
    return m_builder ? m_builder->hasZ() : QmlGeometry::hasZ();
}

bool QmlEnvelope::hasM() const
{
    return m_builder ? m_builder->hasM() : QmlGeometry::hasM();
}

QmlSpatialReference *QmlEnvelope::spatialReference() const
{
    return spatialReferenceOf(m_builder.get());
}

void QmlEnvelope::setSpatialReference(QmlSpatialReference *spatialReference)
{
    assignSpatialReference(
        spatialReference, m_spatialReferenceConnection, [this] { emit spatialReferenceChanged(); });
}

void QmlEnvelope::setSpatialReference(const std::shared_ptr<QGVImpl::SpatialReferenceImpl> &spatialReference)
{
    applySpatialReference(m_builder.get(), spatialReference);
}

double QmlEnvelope::xMin() const
{
    return rtEnvelopeImpl()->xMin();
}

void QmlEnvelope::setXMin(double value)
{
    // Each of the eight bound setters passes a reader and a writer of the builder. The pair must
    // name the same bound, or setBound would compare the new value with the wrong one.
    setBound(&EnvelopeBuilderImpl::xMin, &EnvelopeBuilderImpl::setXMin, value);
}

double QmlEnvelope::xMax() const
{
    return rtEnvelopeImpl()->xMax();
}

void QmlEnvelope::setXMax(double value)
{
    setBound(&EnvelopeBuilderImpl::xMax, &EnvelopeBuilderImpl::setXMax, value);
}

double QmlEnvelope::yMin() const
{
    return rtEnvelopeImpl()->yMin();
}

void QmlEnvelope::setYMin(double value)
{
    setBound(&EnvelopeBuilderImpl::yMin, &EnvelopeBuilderImpl::setYMin, value);
}

double QmlEnvelope::yMax() const
{
    return rtEnvelopeImpl()->yMax();
}

void QmlEnvelope::setYMax(double value)
{
    setBound(&EnvelopeBuilderImpl::yMax, &EnvelopeBuilderImpl::setYMax, value);
}

double QmlEnvelope::zMin() const
{
    return rtEnvelopeImpl()->zMin();
}

void QmlEnvelope::setZMin(double value)
{
    setBound(&EnvelopeBuilderImpl::zMin, &EnvelopeBuilderImpl::setZMin, value);
}

double QmlEnvelope::zMax() const
{
    return rtEnvelopeImpl()->zMax();
}

void QmlEnvelope::setZMax(double value)
{
    setBound(&EnvelopeBuilderImpl::zMax, &EnvelopeBuilderImpl::setZMax, value);
}

double QmlEnvelope::mMin() const
{
    return rtEnvelopeImpl()->mMin();
}

void QmlEnvelope::setMMin(double value)
{
    setBound(&EnvelopeBuilderImpl::mMin, &EnvelopeBuilderImpl::setMMin, value);
}

double QmlEnvelope::mMax() const
{
    return rtEnvelopeImpl()->mMax();
}

void QmlEnvelope::setMMax(double value)
{
    setBound(&EnvelopeBuilderImpl::mMax, &EnvelopeBuilderImpl::setMMax, value);
}

double QmlEnvelope::width() const
{
    return rtEnvelopeImpl()->width();
}

double QmlEnvelope::height() const
{
    return rtEnvelopeImpl()->height();
}

double QmlEnvelope::depth() const
{
    return rtEnvelopeImpl()->depth();
}

QmlPoint *QmlEnvelope::center() const
{
    // Two reads give two different objects, so compare centers by value, not by identity.
    return javaScriptOwned<QmlPoint>(rtEnvelopeImpl()->center());
}

QString QmlEnvelope::toText() const
{
    const auto sr = rtEnvelopeImpl()->spatialReference();
    const QChar blank = QLatin1Char(' ');
    // The order is both minimums, then both maximums, with 15 significant digits; z and m are left
    // out. Bounds 1.5, 2, 3 and 4 with WKID 4326 give Envelope(1.5, 2, 3, 4) WKID:4326, and
    // without a spatial reference the last number is 0.
    return QStringLiteral("Envelope(%1, %2, %3, %4) WKID:%5")
        .arg(xMin(), 0, 'g', 15, blank)
        .arg(yMin(), 0, 'g', 15, blank)
        .arg(xMax(), 0, 'g', 15, blank)
        .arg(yMax(), 0, 'g', 15, blank)
        .arg(sr ? qlonglong(sr->wkid()) : 0, 0, 10, blank);
}

void QmlEnvelope::setEnvelopeFromBuilder()
{
    rebuildFrom(m_builder.get());
}

QGVImpl::EnvelopeImpl *QmlEnvelope::rtEnvelopeImpl()
{
    return geometryAs<QGVImpl::EnvelopeImpl>().get();
}

const QGVImpl::EnvelopeImpl *QmlEnvelope::rtEnvelopeImpl() const
{
    return geometryAs<QGVImpl::EnvelopeImpl>().get();
}

std::shared_ptr<QGVImpl::EnvelopeImpl> QmlEnvelope::rtEnvelopeImplSP() const
{
    return geometryAs<QGVImpl::EnvelopeImpl>();
}

void QmlEnvelope::setBound(
    double (EnvelopeBuilderImpl::*read)() const, void (EnvelopeBuilderImpl::*write)(double), double value)
{
    // Writes outside instantiation, or on a wrapped envelope, are dropped silently.
    if (!isInstantiating() || !m_builder)
        return;
    const double current = (m_builder.get()->*read)();
    // Writing an equal number is skipped: 5 over 5 returns, while 5 over NaN goes on. The
    // comparison uses the builder's value, as the envelope may not have been rebuilt yet.
    if (!qIsNaN(current) && !qIsNaN(value) && current == value)
        return;
    (m_builder.get()->*write)(value);
}
