/*
 * Derives the properties of a transformation from its ordered list of steps. Input and output look
 * only at the two end steps, so nothing here checks that neighbouring steps fit together. Steps
 * are dereferenced without a test, so the list must hold no null pointers.
 */
#include "DatumTransformationImpl.h"

#include "GeographicTransformationStepImpl.h"
#include "SpatialReferenceImpl.h"

namespace QGVImpl {

DatumTransformationImpl::DatumTransformationImpl() = default;
DatumTransformationImpl::~DatumTransformationImpl() = default;

QString DatumTransformationImpl::name() const
{
    QStringList names;
    for (const auto &step : m_steps)
        names.append(step->name());
    return names.join(QStringLiteral(" + "));
}

std::shared_ptr<SpatialReferenceImpl> DatumTransformationImpl::inputSpatialReference() const
{
    // The empty test must come first, because first() may not be called on an empty list.
    return m_steps.isEmpty() ? nullptr : m_steps.first()->sourceSpatialReference();
}

std::shared_ptr<SpatialReferenceImpl> DatumTransformationImpl::outputSpatialReference() const
{
    return m_steps.isEmpty() ? nullptr : m_steps.last()->targetSpatialReference();
}

bool DatumTransformationImpl::isMissingProjectionEngineFiles() const
{
    for (const auto &step : m_steps) {
        if (step->isMissingProjectionEngineFiles())
            return true;
    }
    return false;
}

std::shared_ptr<DatumTransformationImpl> DatumTransformationImpl::inverse() const
{
    QList<std::shared_ptr<GeographicTransformationStepImpl>> reversed;
    // Walking backwards keeps the chain connected: A to B, B to C becomes C to B, B to A. An empty
    // list gives an empty transformation.
    for (auto it = m_steps.crbegin(); it != m_steps.crend(); ++it)
        reversed.append((*it)->inverse());
    return std::make_shared<GeographicTransformationImpl>(reversed);
}

bool DatumTransformationImpl::operator==(const std::shared_ptr<DatumTransformationImpl> &other) const
{
    // Equal sizes keep at(i) in range for both lists below; two transformations without steps are
    // equal.
    if (!other || other->m_steps.size() != m_steps.size())
        return false;
    for (int i = 0; i < m_steps.size(); ++i) {
        if (!(*m_steps.at(i) == other->m_steps.at(i)))
            return false;
    }
    return true;
}

GeographicTransformationImpl::GeographicTransformationImpl() = default;

GeographicTransformationImpl::GeographicTransformationImpl(
    const QList<std::shared_ptr<GeographicTransformationStepImpl>> &steps)
{
    setSteps(steps);
}

GeographicTransformationImpl::~GeographicTransformationImpl() = default;

} // namespace QGVImpl
