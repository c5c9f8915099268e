/*
 * Answers QML reads of a time zone and its daylight saving flag from m_impl, which the constructor
 * stores unchecked and the getters dereference, so it must not be null.
 */
#include "QmlTimeReference.h"

#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "TimeReferenceImpl.h"

QmlTimeReference::QmlTimeReference(const std::shared_ptr<QGVImpl::TimeReferenceImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlTimeReference::~QmlTimeReference() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTimeReference::rtObjectImplSP() const
{
    return m_impl;
}

bool QmlTimeReference::respectsDaylightSavings() const
{
    return m_impl->respectsDaylightSavings();
}

QString QmlTimeReference::timeZone() const
{
    return m_impl->timeZone();
}
