#include "QmlFeatureTemplate.h"

#include "FeatureTemplateImpl.h"
#include "QmlJavaScriptOwned.h"

QmlFeatureTemplate::QmlFeatureTemplate(
    const std::shared_ptr<QGVImpl::FeatureTemplateImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlFeatureTemplate::~QmlFeatureTemplate() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureTemplate::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlFeatureTemplate::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlFeatureTemplate::description() const
{
    return m_impl ? m_impl->description() : QString();
}

QVariantMap QmlFeatureTemplate::prototypeAttributes() const
{
    return m_impl ? m_impl->prototypeAttributes() : QVariantMap();
}

int QmlFeatureTemplate::listCount(QQmlListProperty<QmlFeatureTemplate> *list)
{
    const auto *all = static_cast<QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>> *>(list->data);
    return all ? all->size() : 0;
}

QmlFeatureTemplate *QmlFeatureTemplate::listAt(QQmlListProperty<QmlFeatureTemplate> *list, int index)
{
    const auto *all = static_cast<QList<std::shared_ptr<QGVImpl::FeatureTemplateImpl>> *>(list->data);
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return javaScriptOwned<QmlFeatureTemplate>(all->at(index));
}
