#include "QmlFeatureSubtype.h"

#include "FeatureSubtypeImpl.h"
#include "QmlJavaScriptOwned.h"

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
    return m_impl ? m_impl->code() : QVariant();
}

QString QmlFeatureSubtype::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QVariantMap QmlFeatureSubtype::defaultValues() const
{
    return m_impl ? m_impl->defaultValues() : QVariantMap();
}

int QmlFeatureSubtype::listCount(QQmlListProperty<QmlFeatureSubtype> *list)
{
    const auto *all = static_cast<QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>> *>(list->data);
    return all ? all->size() : 0;
}

QmlFeatureSubtype *QmlFeatureSubtype::listAt(QQmlListProperty<QmlFeatureSubtype> *list, int index)
{
    const auto *all = static_cast<QList<std::shared_ptr<QGVImpl::FeatureSubtypeImpl>> *>(list->data);
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return javaScriptOwned<QmlFeatureSubtype>(all->at(index));
}
