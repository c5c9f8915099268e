#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class RelationshipInfoImpl;
} // namespace QGVImpl

// One relationship of a layer, seen from its side ("RelationshipInfo"). Least form: the members the
// feature tables and related queries read.
class QmlRelationshipInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString relatedTableId READ relatedTableId CONSTANT)
    Q_PROPERTY(QmlEnums::RelationshipRole relationshipRole READ relationshipRole CONSTANT)
    Q_PROPERTY(QmlEnums::RelationshipCardinality cardinality READ cardinality CONSTANT)
    Q_PROPERTY(QString keyField READ keyField CONSTANT)
    Q_PROPERTY(QString relatedTableKeyField READ relatedTableKeyField CONSTANT)
    Q_PROPERTY(bool composite READ composite CONSTANT)

public:
    QmlRelationshipInfo(const std::shared_ptr<QGVImpl::RelationshipInfoImpl> &impl, QObject *parent);
    ~QmlRelationshipInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::RelationshipInfoImpl> rtRelationshipInfoImplSP() const { return m_impl; }

    QString id() const;
    QString name() const;
    QString relatedTableId() const;
    QmlEnums::RelationshipRole relationshipRole() const;
    QmlEnums::RelationshipCardinality cardinality() const;
    QString keyField() const;
    QString relatedTableKeyField() const;
    bool composite() const;

private:
    std::shared_ptr<QGVImpl::RelationshipInfoImpl> m_impl;
};
