#include "QmlTerrikFeatureLayerInfo.h"

#include "TerrikFeatureLayerInfoImpl.h"

QmlTerrikFeatureLayerInfo::QmlTerrikFeatureLayerInfo(
    const std::shared_ptr<QGVImpl::TerrikFeatureLayerInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    QmlObject::connectSignals();
}

QmlTerrikFeatureLayerInfo::~QmlTerrikFeatureLayerInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlTerrikFeatureLayerInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlTerrikFeatureLayerInfo::serviceLayerName() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlTerrikFeatureLayerInfo::displayFieldName() const
{
    return m_impl ? m_impl->displayFieldName() : QString();
}

QStringList QmlTerrikFeatureLayerInfo::capabilities() const
{
    return m_impl ? m_impl->capabilities() : QStringList();
}
