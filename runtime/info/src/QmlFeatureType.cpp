#include "QmlFeatureType.h"

#include "FeatureTypeImpl.h"
#include "QmlJavaScriptOwned.h"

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
    return m_impl ? m_impl->typeId() : QVariant();
}

QString QmlFeatureType::name() const
{
    return m_impl ? m_impl->name() : QString();
}

int QmlFeatureType::listCount(QQmlListProperty<QmlFeatureType> *list)
{
    const auto *all = static_cast<QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>> *>(list->data);
    return all ? all->size() : 0;
}

QmlFeatureType *QmlFeatureType::listAt(QQmlListProperty<QmlFeatureType> *list, int index)
{
    const auto *all = static_cast<QList<std::shared_ptr<QGVImpl::FeatureTypeImpl>> *>(list->data);
    if (!all || index < 0 || index >= all->size())
        return nullptr;
    return javaScriptOwned<QmlFeatureType>(all->at(index));
}
