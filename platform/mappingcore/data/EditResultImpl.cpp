/*
 * Carries the outcome of an edit, fixed at construction, where a null error means success. The
 * virtual type lets code holding the base class tell a feature's result, which can also carry
 * attachment results, from a plain one.
 */
#include "EditResultImpl.h"

#include "ErrorImpl.h"

namespace QGVImpl {

EditResultImpl::EditResultImpl(Qelvo::TerrikRuntime::EditOperation operation, qint64 objectId,
    const QString &globalId, const std::shared_ptr<ErrorImpl> &error)
    : m_operation(operation)
    , m_objectId(objectId)
    , m_globalId(globalId)
    , m_error(error)
{ }

EditResultImpl::~EditResultImpl() = default;

Qelvo::TerrikRuntime::EditResultType EditResultImpl::editResultType() const
{
    return Qelvo::TerrikRuntime::EditResultType::EditResultTypeEditResult;
}

FeatureEditResultImpl::~FeatureEditResultImpl() = default;

Qelvo::TerrikRuntime::EditResultType FeatureEditResultImpl::editResultType() const
{
    return Qelvo::TerrikRuntime::EditResultType::EditResultTypeFeatureEditResult;
}

} // namespace QGVImpl
