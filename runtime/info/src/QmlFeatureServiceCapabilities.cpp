/*
 * Answers six yes-or-no questions about a feature service by asking the impl at each read. Nothing
 * is cached or changed here, so the answers are the impl's own. The getters dereference m_impl
 * without a check, so the constructor has to be given a non-null impl.
 */
#include "QmlFeatureServiceCapabilities.h"

#include "FeatureServiceCapabilitiesImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"

QmlFeatureServiceCapabilities::QmlFeatureServiceCapabilities(
    const std::shared_ptr<QGVImpl::FeatureServiceCapabilitiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlFeatureServiceCapabilities::~QmlFeatureServiceCapabilities() = default;

// Upcasts to the base type and shares ownership, so a caller can keep the impl alive past this
// wrapper.
std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureServiceCapabilities::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlFeatureServiceCapabilities::supportsCreate() const
{
    return m_impl->supportsCreate();
}

bool QmlFeatureServiceCapabilities::supportsDelete() const
{
    return m_impl->supportsDelete();
}

bool QmlFeatureServiceCapabilities::supportsEditing() const
{
    return m_impl->supportsEditing();
}

bool QmlFeatureServiceCapabilities::supportsQuery() const
{
    return m_impl->supportsQuery();
}

bool QmlFeatureServiceCapabilities::supportsSync() const
{
    return m_impl->supportsSync();
}

bool QmlFeatureServiceCapabilities::supportsUpdate() const
{
    return m_impl->supportsUpdate();
}
