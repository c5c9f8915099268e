/*
 * Answers each flag by a plain forward to the shared implementation object; nothing is computed or
 * cached here. The flag getters dereference the pointer without testing it, so a wrapper has to be
 * built around a non-null implementation.
 */
#include "QmlMapServiceCapabilities.h"

#include "MapServiceCapabilitiesImpl.h"
#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"

QmlMapServiceCapabilities::QmlMapServiceCapabilities(
    const std::shared_ptr<QGVImpl::MapServiceCapabilitiesImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlMapServiceCapabilities::~QmlMapServiceCapabilities() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlMapServiceCapabilities::rtObjectImplSP() const
{
    // The conversion to the base pointer needs the complete implementation class, so its header
    // has to stay included here.
    return m_impl;
}

bool QmlMapServiceCapabilities::supportsData() const
{
    return m_impl->supportsData();
}

bool QmlMapServiceCapabilities::supportsMap() const
{
    return m_impl->supportsMap();
}

bool QmlMapServiceCapabilities::supportsQuery() const
{
    return m_impl->supportsQuery();
}

bool QmlMapServiceCapabilities::supportsTilemap() const
{
    return m_impl->supportsTilemap();
}

bool QmlMapServiceCapabilities::supportsTilesOnly() const
{
    return m_impl->supportsTilesOnly();
}
