/*
 * Wraps one feature subtype for QML, passing reads to the impl and keeping the domain wrappers it
 * builds on first use.
 */
#include "QmlFeatureSubtype.h"

#include "FeatureSubtypeImpl.h"
#include "QmlDomainMap.h"

QmlFeatureSubtype::QmlFeatureSubtype(
    const std::shared_ptr<QGVImpl::FeatureSubtypeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlFeatureSubtype::~QmlFeatureSubtype() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureSubtype::rtObjectImplSP() const
{
    return m_impl;
}

QVariant QmlFeatureSubtype::code() const
{
    return m_impl->code();
}

QVariantMap QmlFeatureSubtype::domains()
{
    // An empty map means nothing is built yet. If the built map is itself empty, the next read
    // asks the impl and builds it again.
    if (m_domains.isEmpty())
        m_domains = QmlDomainMap::make(this, m_impl->domains());
    return m_domains;
}

QString QmlFeatureSubtype::name() const
{
    return m_impl->name();
}

QVariantMap QmlFeatureSubtype::prototypeAttributes() const
{
    return m_impl->prototypeAttributes();
}
