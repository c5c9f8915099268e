/*
 * Turns a transformation step, held as a code or a text plus a direction, into a PROJ operation
 * and answers questions about that operation. Nothing is cached: the name, the reference systems
 * and the grid queries each call operation() again, which builds the PROJ object on the calling
 * thread's context, so a changed code, text or direction takes effect at the next call. A step
 * that yields no operation gives an empty name, null references, no file names and no missing
 * files.
 */
#include "GeographicTransformationStepImpl.h"

#include "SpatialReferenceImpl.h"

namespace QGVImpl {

namespace {

std::shared_ptr<SpatialReferenceImpl> stepReference(const PJ *crs)
{
    if (!crs)
        return nullptr;
    // A positive code is preferred; otherwise the reference is built from the system's WKT, so a
    // system without a code still gets one.
    const int code = ProjContext::identifiedCode(const_cast<PJ *>(crs));
    if (code > 0)
        return std::make_shared<SpatialReferenceImpl>(code);
    return std::make_shared<SpatialReferenceImpl>(ProjContext::wkt(crs));
}

} // namespace

GeographicTransformationStepImpl::GeographicTransformationStepImpl() = default;

GeographicTransformationStepImpl::GeographicTransformationStepImpl(int wkid, bool inverse)
    : m_wkid(wkid)
    , m_inverse(inverse)
{ }

GeographicTransformationStepImpl::GeographicTransformationStepImpl(const QString &wkText, bool inverse)
    : m_wkText(wkText)
    , m_inverse(inverse)
{ }

GeographicTransformationStepImpl::~GeographicTransformationStepImpl() = default;

void GeographicTransformationStepImpl::setWkid(int wkid)
{
    m_wkid = wkid;
}

void GeographicTransformationStepImpl::setWkText(const QString &wkText)
{
    m_wkText = wkText;
}

std::shared_ptr<GeographicTransformationStepImpl> GeographicTransformationStepImpl::inverse() const
{
    // No constructor takes both a code and a text, so the code is set afterwards. Both must be
    // carried over, or the inverse of an inverse would no longer equal the first step.
    auto step = std::make_shared<GeographicTransformationStepImpl>(m_wkText, !m_inverse);
    step->m_wkid = m_wkid;
    return step;
}

ProjObject GeographicTransformationStepImpl::operation() const
{
    PJ_CONTEXT *context = ProjContext::current();
    ProjObject forward;
    // A positive code wins over the text, which is then not read at all. The default code of -1
    // leaves the choice to the text.
    if (m_wkid > 0) {
        const QByteArray code = QByteArray::number(m_wkid);
        forward.reset(proj_create_from_database(
            context, "EPSG", code.constData(), PJ_CATEGORY_COORDINATE_OPERATION, 0, nullptr));
    } else if (!m_wkText.isEmpty()) {
        forward.reset(proj_create(context, m_wkText.toUtf8().constData()));
    }
    // proj_create() also accepts the definition of a coordinate reference system, which is no
    // operation and is refused here.
    if (!forward || proj_is_crs(forward.get()))
        return nullptr;
    if (!m_inverse)
        return forward;
    return ProjObject(proj_coordoperation_create_inverse(context, forward.get()));
}

QString GeographicTransformationStepImpl::name() const
{
    const ProjObject op = operation();
    const char *text = op ? proj_get_name(op.get()) : nullptr;
    return text ? QString::fromUtf8(text) : QString();
}

std::shared_ptr<SpatialReferenceImpl> GeographicTransformationStepImpl::sourceSpatialReference() const
{
    const ProjObject op = operation();
    if (!op)
        return nullptr;
    // The operation already has the step's direction, so an inverted step gives the forward target
    // as its source. PROJ may know no source system for an operation, which gives null.
    const ProjObject crs(proj_get_source_crs(ProjContext::current(), op.get()));
    return stepReference(crs.get());
}

std::shared_ptr<SpatialReferenceImpl> GeographicTransformationStepImpl::targetSpatialReference() const
{
    const ProjObject op = operation();
    if (!op)
        return nullptr;
    const ProjObject crs(proj_get_target_crs(ProjContext::current(), op.get()));
    return stepReference(crs.get());
}

QStringList GeographicTransformationStepImpl::projectionEngineFilenames() const
{
    QStringList names;
    const ProjObject op = operation();
    if (!op)
        return names;
    PJ_CONTEXT *context = ProjContext::current();
    const int count = proj_coordoperation_get_grid_used_count(context, op.get());
    for (int i = 0; i < count; ++i) {
        const char *shortName = nullptr;
        if (proj_coordoperation_get_grid_used(
                context, op.get(), i, &shortName, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
            && shortName)
            names.append(QString::fromUtf8(shortName));
    }
    return names;
}

bool GeographicTransformationStepImpl::isMissingProjectionEngineFiles() const
{
    const ProjObject op = operation();
    // An unknown operation counts as missing nothing, so false alone does not prove that the step
    // can run.
    if (!op)
        return false;
    PJ_CONTEXT *context = ProjContext::current();
    const int count = proj_coordoperation_get_grid_used_count(context, op.get());
    for (int i = 0; i < count; ++i) {
        int available = 0;
        if (proj_coordoperation_get_grid_used(
                context, op.get(), i, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &available)
            && !available)
            return true;
    }
    return false;
}

bool GeographicTransformationStepImpl::operator==(
    const std::shared_ptr<GeographicTransformationStepImpl> &other) const
{
    // The stored fields are compared, not the operations: a step by code differs from one whose
    // text describes the same operation.
    return other && other->m_wkid == m_wkid && other->m_wkText == m_wkText && other->m_inverse == m_inverse;
}

} // namespace QGVImpl
