/*
 * Declares a QML-facing wrapper that owns a share of a RelationshipInfoImpl and exposes its values
 * as properties. They are CONSTANT, so there is no change signal and a binding is not told of
 * later changes in the impl. QML reaches the values through the READ getters, while C++ code gets
 * at the impl through the rt accessors, which are neither properties nor invokable.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QQmlListProperty>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <memory>

namespace QGVImpl {
// A forward declaration is enough because shared_ptr can hold an incomplete type; the conversion
// to ObjectImpl in rtObjectImplSP() needs the full one and so sits in the .cpp.
class RelationshipInfoImpl;
} // namespace QGVImpl

// One relationship of a layer or table ("RelationshipInfo"), read-only.
class QmlRelationshipInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(bool isComposite READ isComposite CONSTANT)
    Q_PROPERTY(QString keyField READ keyField CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString relatedTableId READ relatedTableId CONSTANT)
    Q_PROPERTY(double relatedTableIdAsInt READ relatedTableIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QmlEnums::RelationshipCardinality cardinality READ cardinality CONSTANT)
    Q_PROPERTY(QmlEnums::RelationshipRole role READ role CONSTANT)
    Q_PROPERTY(QString relationshipId READ relationshipId CONSTANT REVISION 2)
    Q_PROPERTY(double relationshipIdAsInt READ relationshipIdAsInt CONSTANT REVISION 3)

public:
    QmlRelationshipInfo(const std::shared_ptr<QGVImpl::RelationshipInfoImpl> &impl, QObject *parent);
    ~QmlRelationshipInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::RelationshipInfoImpl *rtRelationshipInfoImpl() { return m_impl.get(); }
    const QGVImpl::RelationshipInfoImpl *rtRelationshipInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::RelationshipInfoImpl> rtRelationshipInfoImplSP() { return m_impl; }
    // Unlike the const raw accessor, this overload still gives a mutable impl, as constness does
    // not pass through a shared_ptr.
    std::shared_ptr<QGVImpl::RelationshipInfoImpl> rtRelationshipInfoImplSP() const { return m_impl; }

    QString id() const;
    bool isComposite() const;
    QString keyField() const;
    QString name() const;
    QString relatedTableId() const;
    double relatedTableIdAsInt();
    QmlEnums::RelationshipCardinality cardinality() const;
    QmlEnums::RelationshipRole role() const;
    QString relationshipId() const;
    double relationshipIdAsInt();

private:
    std::shared_ptr<QGVImpl::RelationshipInfoImpl> m_impl;
};
