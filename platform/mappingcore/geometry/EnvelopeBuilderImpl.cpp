/*
 * Edits an envelope held as two corners, m_lower and m_upper, in which NaN marks a missing bound.
 * Setters store bounds as given, in any order and one at a time, so the corners may be incomplete
 * between calls; isSketchValid tells when x and y are all there, and toGeometry returns null until
 * then. Scaling goes through scaleAbout, moving through offsetBy and growing through include,
 * which all work on the same two corners.
 */
#include "EnvelopeBuilderImpl.h"

#include "EnvelopeImpl.h"
#include "PointImpl.h"

namespace QGVImpl {

namespace {

double envelopeBuilderMin(double current, double value)
{
    // A missing value never replaces a known bound, and a known value always replaces a missing
    // one. NaN has to be sorted out before qMin, whose comparison gives no useful answer for it.
    if (qIsNaN(value))
        return current;
    return qIsNaN(current) ? value : qMin(current, value);
}

double envelopeBuilderMax(double current, double value)
{
    if (qIsNaN(value))
        return current;
    return qIsNaN(current) ? value : qMax(current, value);
}

} // namespace

EnvelopeBuilderImpl::EnvelopeBuilderImpl() = default;

EnvelopeBuilderImpl::~EnvelopeBuilderImpl() = default;

Qelvo::TerrikRuntime::GeometryBuilderType EnvelopeBuilderImpl::geometryBuilderType() const
{
    return Qelvo::TerrikRuntime::GeometryBuilderType::GeometryBuilderTypeEnvelopeBuilder;
}

bool EnvelopeBuilderImpl::isSketchValid() const
{
    return m_lower.hasXY() && m_upper.hasXY();
}

std::shared_ptr<GeometryImpl> EnvelopeBuilderImpl::toGeometry() const
{
    if (!isSketchValid())
        return nullptr;
    return std::make_shared<EnvelopeImpl>(GeometryModel::envelope(m_lower, m_upper), spatialReference());
}

bool EnvelopeBuilderImpl::hasZ() const
{
    // One missing bound is enough to count as having no z, so setting only the minimum leaves this
    // false.
    return !qIsNaN(m_lower.z) && !qIsNaN(m_upper.z);
}

bool EnvelopeBuilderImpl::hasM() const
{
    return !qIsNaN(m_lower.m) && !qIsNaN(m_upper.m);
}

bool EnvelopeBuilderImpl::isEmpty() const
{
    return !isSketchValid();
}

std::shared_ptr<PointImpl> EnvelopeBuilderImpl::center() const
{
    if (!isSketchValid())
        return nullptr;
    // Z and m need no test of their own: if either bound is NaN, the sum is NaN and the centre
    // lacks that value.
    const Vertex middle { (m_lower.x + m_upper.x) / 2, (m_lower.y + m_upper.y) / 2,
        (m_lower.z + m_upper.z) / 2, (m_lower.m + m_upper.m) / 2 };
    return std::make_shared<PointImpl>(middle, spatialReference());
}

void EnvelopeBuilderImpl::setXY(double xMin, double yMin, double xMax, double yMax)
{
    m_lower.x = xMin;
    m_lower.y = yMin;
    m_upper.x = xMax;
    m_upper.y = yMax;
}

void EnvelopeBuilderImpl::setZ(double zMin, double zMax)
{
    m_lower.z = zMin;
    m_upper.z = zMax;
}

void EnvelopeBuilderImpl::setM(double mMin, double mMax)
{
    m_lower.m = mMin;
    m_upper.m = mMax;
}

void EnvelopeBuilderImpl::expand(double factor)
{
    if (!isSketchValid())
        return;
    scaleAbout((m_lower.x + m_upper.x) / 2, (m_lower.y + m_upper.y) / 2, factor);
}

void EnvelopeBuilderImpl::expand(const std::shared_ptr<PointImpl> &anchor, double factor)
{
    // The anchor may lie outside the envelope, which then moves away from it or towards it as it
    // scales.
    const Vertex at = vertexOf(anchor);
    if (!isSketchValid() || !at.hasXY())
        return;
    scaleAbout(at.x, at.y, factor);
}

void EnvelopeBuilderImpl::scaleAbout(double x, double y, double factor)
{
    // Written as a negation so that NaN is refused too; factor <= 0 would let it through.
    if (!(factor > 0) || qIsInf(factor))
        return;
    // Each bound's distance from the fixed point is multiplied. With x from 0 to 10 and factor 2,
    // scaling about 5 gives -5 to 15, and scaling about 0 gives 0 to 20.
    m_lower.x = x + (m_lower.x - x) * factor;
    m_upper.x = x + (m_upper.x - x) * factor;
    m_lower.y = y + (m_lower.y - y) * factor;
    m_upper.y = y + (m_upper.y - y) * factor;
}

void EnvelopeBuilderImpl::changeAspectRatio(double width, double height)
{
    if (!isSketchValid() || !(width > 0) || !(height > 0) || qIsInf(width) || qIsInf(height))
        return;
    const double ratio = width / height;
    double w = this->width();
    double h = this->height();
    // Only one side grows, so the old extent stays covered. For 2:1, a 10 by 10 envelope has 10 *
    // 2 > 10 and becomes 20 by 10; a 40 by 10 one has 10 * 2 < 40 and becomes 40 by 20.
    if (h * ratio > w)
        w = h * ratio;
    else
        h = w / ratio;
    const double cx = (m_lower.x + m_upper.x) / 2;
    const double cy = (m_lower.y + m_upper.y) / 2;
    setXY(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
}

// Needs no validity test, since a missing bound stays NaN when an offset is added.
void EnvelopeBuilderImpl::offsetBy(double offsetX, double offsetY)
{
    m_lower.x += offsetX;
    m_upper.x += offsetX;
    m_lower.y += offsetY;
    m_upper.y += offsetY;
}

void EnvelopeBuilderImpl::centerAt(const std::shared_ptr<PointImpl> &center)
{
    const Vertex at = vertexOf(center);
    if (!isSketchValid() || !at.hasXY())
        return;
    offsetBy(at.x - (m_lower.x + m_upper.x) / 2, at.y - (m_lower.y + m_upper.y) / 2);
}

void EnvelopeBuilderImpl::unionOf(const std::shared_ptr<PointImpl> &point)
{
    const Vertex at = vertexOf(point);
    // A point goes in as a box of no size, with the same vertex for both corners.
    if (at.hasXY())
        include(at, at);
}

void EnvelopeBuilderImpl::unionOf(const std::shared_ptr<EnvelopeImpl> &envelope)
{
    if (envelope && !envelope->isEmpty())
        include(envelope->lower(), envelope->upper());
}

void EnvelopeBuilderImpl::include(const Vertex &lower, const Vertex &upper)
{
    // Both corners are replaced whole, z and m included, so a lone bound set earlier is dropped
    // and not merged.
    if (!isSketchValid()) {
        m_lower = lower;
        m_upper = upper;
        return;
    }
    m_lower.x = envelopeBuilderMin(m_lower.x, lower.x);
    m_lower.y = envelopeBuilderMin(m_lower.y, lower.y);
    m_upper.x = envelopeBuilderMax(m_upper.x, upper.x);
    m_upper.y = envelopeBuilderMax(m_upper.y, upper.y);
    // Z grows only if the builder already has it: bounds 0 to 5 joined with 3 to 9 give 0 to 9,
    // while a builder without z ignores the incoming values. M follows the same rule.
    if (hasZ()) {
        m_lower.z = envelopeBuilderMin(m_lower.z, lower.z);
        m_upper.z = envelopeBuilderMax(m_upper.z, upper.z);
    }
    if (hasM()) {
        m_lower.m = envelopeBuilderMin(m_lower.m, lower.m);
        m_upper.m = envelopeBuilderMax(m_upper.m, upper.m);
    }
}

Qelvo::TerrikRuntime::GeometryType EnvelopeBuilderImpl::geometryKind() const
{
    return Qelvo::TerrikRuntime::GeometryType::GeometryTypeEnvelope;
}

void EnvelopeBuilderImpl::replaceContent(const std::shared_ptr<GeometryImpl> &geometry)
{
    const auto envelope = std::dynamic_pointer_cast<EnvelopeImpl>(geometry);
    // Null or a geometry of another kind fails the cast and resets both corners to default
    // vertices.
    m_lower = envelope ? envelope->lower() : Vertex();
    m_upper = envelope ? envelope->upper() : Vertex();
}

} // namespace QGVImpl
