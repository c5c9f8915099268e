/*
 * Answers the QML properties of one relationship by forwarding each read to the shared impl, so
 * nothing is stored here but that pointer. Ids leave in two forms, as decimal text and as a
 * double, and enum values are converted through int. id() and relationshipId() return the same
 * number.
 */
#include "QmlRelationshipInfo.h"

#include "QmlDescriptionList.h"
#include "QmlJavaScriptOwned.h"
#include "QmlNumberForms.h"
#include "RelationshipInfoImpl.h"

// impl must not be null, since the getters dereference it unchecked.
QmlRelationshipInfo::QmlRelationshipInfo(
    const std::shared_ptr<QGVImpl::RelationshipInfoImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{ }

QmlRelationshipInfo::~QmlRelationshipInfo() = default;

std::shared_ptr<QGVImpl::ObjectImpl> QmlRelationshipInfo::rtObjectImplSP() const
{
    return m_impl;
}

QString QmlRelationshipInfo::id() const
{
    return QString::number(m_impl->id());
}

bool QmlRelationshipInfo::isComposite() const
{
    return m_impl->isComposite();
}

QString QmlRelationshipInfo::keyField() const
{
    return m_impl->keyField();
}

QString QmlRelationshipInfo::name() const
{
    return m_impl->name();
}

QString QmlRelationshipInfo::relatedTableId() const
{
    return QString::number(m_impl->relatedTableId());
}

double QmlRelationshipInfo::relatedTableIdAsInt()
{
    return QmlNumberForms::asDouble(this, m_impl->relatedTableId(), QStringLiteral("relatedTableIdAsInt"));
}

QmlEnums::RelationshipCardinality QmlRelationshipInfo::cardinality() const
{
    // Passes the raw number across, so both enums must give each cardinality the same value; an
    // enumerator renumbered on one side would silently read as another.
    return static_cast<QmlEnums::RelationshipCardinality>(static_cast<int>(m_impl->cardinality()));
}

QmlEnums::RelationshipRole QmlRelationshipInfo::role() const
{
    return static_cast<QmlEnums::RelationshipRole>(static_cast<int>(m_impl->role()));
}

QString QmlRelationshipInfo::relationshipId() const
{
    return QString::number(m_impl->id());
}

double QmlRelationshipInfo::relationshipIdAsInt()
{
    return QmlNumberForms::asDouble(this, m_impl->id(), QStringLiteral("relationshipIdAsInt"));
}
