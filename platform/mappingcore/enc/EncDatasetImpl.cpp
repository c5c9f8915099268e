/*
 * Keeps a copy of the description that the accessors read from.
 */
#include "EncDatasetImpl.h"

#include "EnvelopeImpl.h"

namespace QGVImpl {

EncDatasetImpl::EncDatasetImpl(const Description &description)
    : m_description(description)
{ }

EncDatasetImpl::~EncDatasetImpl() = default;

} // namespace QGVImpl
