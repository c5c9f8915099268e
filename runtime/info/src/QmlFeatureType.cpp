/*
 * Wraps one feature type for QML, with its id, name, domains and templates read from the impl.
 */
#include "QmlFeatureType.h"

#include "FeatureTemplateImpl.h"
#include "FeatureTypeImpl.h"
#include "QmlDescriptionList.h"
#include "QmlDomainMap.h"
#include "QmlFeatureTemplate.h"

QmlFeatureType::QmlFeatureType(const std::shared_ptr<QGVImpl::FeatureTypeImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlFeatureType::~QmlFeatureType() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureType::rtObjectImplSP() const
{
    return m_impl;
}

QVariant QmlFeatureType::typeId() const
{
    return m_impl->typeId();
}

QVariantMap QmlFeatureType::domains()
{
    // Emptiness is the sign that nothing is built yet, so an empty result is not remembered and is
    // built again at the next read.
    if (m_domains.isEmpty())
        m_domains = QmlDomainMap::make(this, m_impl->domains());
    return m_domains;
}

QString QmlFeatureType::name() const
{
    return m_impl->name();
}

QQmlListProperty<QmlFeatureTemplate> QmlFeatureType::templates()
{
    // The lambda captures this and the list is given the address of m_templatesCache, so the
    // property must not be used after this wrapper is gone.
    return QmlDescriptionList<QmlFeatureTemplate, QGVImpl::FeatureTemplateImpl>::property(
        this, &m_templatesCache, [this] { return m_impl->templates(); });
}
