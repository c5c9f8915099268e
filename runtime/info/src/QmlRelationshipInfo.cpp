#include "QmlRelationshipInfo.h"

#include "RelationshipInfoImpl.h"

QmlRelationshipInfo::QmlRelationshipInfo(
    const std::shared_ptr<QGVImpl::RelationshipInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    QmlObject::connectSignals();
}

QmlRelationshipInfo::~QmlRelationshipInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRelationshipInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlRelationshipInfo::id() const
{
    return m_impl ? QString::number(m_impl->id()) : QString();
}

QString QmlRelationshipInfo::name() const
{
    return m_impl ? m_impl->name() : QString();
}

QString QmlRelationshipInfo::relatedTableId() const
{
    return m_impl ? QString::number(m_impl->relatedTableId()) : QString();
}

QmlEnums::RelationshipRole QmlRelationshipInfo::relationshipRole() const
{
    return m_impl ? static_cast<QmlEnums::RelationshipRole>(m_impl->role())
                  : QmlEnums::RelationshipRole::RelationshipRoleUnknown;
}

QmlEnums::RelationshipCardinality QmlRelationshipInfo::cardinality() const
{
    return m_impl ? static_cast<QmlEnums::RelationshipCardinality>(m_impl->cardinality())
                  : QmlEnums::RelationshipCardinality::RelationshipCardinalityUnknown;
}

QString QmlRelationshipInfo::keyField() const
{
    return m_impl ? m_impl->keyField() : QString();
}

QString QmlRelationshipInfo::relatedTableKeyField() const
{
    return m_impl ? m_impl->relatedKeyField() : QString();
}

bool QmlRelationshipInfo::composite() const
{
    return m_impl && m_impl->isComposite();
}
