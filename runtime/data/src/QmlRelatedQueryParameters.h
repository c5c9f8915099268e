/*
 * Declares the QML object that carries the settings of a related-features query. QML reads and
 * writes them through properties, each with its own change signal, and the query code takes the
 * implementation behind them. Orders and a relationship can be set through their own properties or
 * declared as children, which arrive through the default property.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class OrderByImpl;
class RelatedQueryParametersImpl;
} // namespace QGVImpl

class QmlOrderBy;
class QmlRelationshipInfo;

// What a related-features query asks ("RelatedQueryParameters"). OrderBy and RelationshipInfo children
// declared inside it become its order and relationship.
class QmlRelatedQueryParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QQmlListProperty<QmlOrderBy> orderByFields READ orderByFields NOTIFY orderByFieldsChanged)
    Q_PROPERTY(bool returnGeometry READ returnGeometry WRITE setReturnGeometry NOTIFY returnGeometryChanged)
    // A new wrapper at every read; null without one.
    Q_PROPERTY(QmlRelationshipInfo *relationshipInfo READ relationshipInfo WRITE setRelationshipInfo NOTIFY
            relationshipInfoChanged)
    Q_PROPERTY(QString whereClause READ whereClause WRITE setWhereClause NOTIFY whereClauseChanged)
    Q_PROPERTY(int maxFeatures READ maxFeatures WRITE setMaxFeatures NOTIFY maxFeaturesChanged REVISION 3)
    Q_PROPERTY(int resultOffset READ resultOffset WRITE setResultOffset NOTIFY resultOffsetChanged REVISION 3)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    // Used when QML declares the object: it starts with a fresh implementation and that one's
    // default values.
    explicit QmlRelatedQueryParameters(QObject *parent = nullptr);
    // Wraps settings that already exist; they are shared, so changes made here reach every other
    // holder.
    QmlRelatedQueryParameters(
        const std::shared_ptr<QGVImpl::RelatedQueryParametersImpl> &impl, QObject *parent);
    ~QmlRelatedQueryParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Hands out the live settings, not a copy: a setter called later still changes what the
    // receiver holds.
    std::shared_ptr<QGVImpl::RelatedQueryParametersImpl> rtRelatedQueryParametersImplSP() const
    {
        return m_impl;
    }

    QQmlListProperty<QmlOrderBy> orderByFields();
    bool returnGeometry() const;
    void setReturnGeometry(bool returnGeometry);
    QmlRelationshipInfo *relationshipInfo() const;
    void setRelationshipInfo(QmlRelationshipInfo *relationshipInfo);
    QString whereClause() const;
    void setWhereClause(const QString &whereClause);
    int maxFeatures() const;
    void setMaxFeatures(int maxFeatures);
    int resultOffset() const;
    void setResultOffset(int resultOffset);
    QQmlListProperty<QObject> objects();

signals:
    void orderByFieldsChanged();
    void returnGeometryChanged();
    void relationshipInfoChanged();
    void whereClauseChanged();
    // The revision matches that of the property, so the signal and the property become visible to
    // QML together.
    Q_REVISION(3) void maxFeaturesChanged();
    Q_REVISION(3) void resultOffsetChanged();

private:
    // Static because a QML list takes plain function pointers; the owner is found again through
    // list->object.
    static void orderByAppend(QQmlListProperty<QmlOrderBy> *list, QmlOrderBy *orderBy);
    static void orderByClear(QQmlListProperty<QmlOrderBy> *list);
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);

    std::shared_ptr<QGVImpl::RelatedQueryParametersImpl> m_impl;
    // The list QML edits. It has to keep the same content as the implementation, so each change
    // here is followed by setOrderByFields().
    QList<std::shared_ptr<QGVImpl::OrderByImpl>> m_orderBy;
};
