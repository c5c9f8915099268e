/*
 * Declares two classes that work as a pair: a definition says whether related features show and
 * holds sort orders, each with a relationship id and the field to order by. Both wrap shared
 * implementation objects. Adding an order to a definition shares the order's implementation, so a
 * later change to that order shows in the definition's list too.
 */
#pragma once

#include "QmlObject.h"

#include <QQmlListProperty>
#include <QString>

#include <memory>

namespace QGVImpl {
class PopupRelatedFeaturesDefinitionImpl;
class PopupRelatedFeaturesSortOrderImpl;
} // namespace QGVImpl

class QmlOrderBy;

// The order of the related features of one relationship ("PopupRelatedFeaturesSortOrder"). The 64-bit
// relationship id shows as decimal text and as a double.
class QmlPopupRelatedFeaturesSortOrder : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "orderByField")

    Q_PROPERTY(
        QString relationshipId READ relationshipId WRITE setRelationshipId NOTIFY relationshipIdChanged)
    Q_PROPERTY(double relationshipIdAsInt READ relationshipIdAsInt WRITE setRelationshipIdAsInt NOTIFY
            relationshipIdAsIntChanged REVISION 3)
    Q_PROPERTY(QmlOrderBy *orderByField READ orderByField WRITE setOrderByField NOTIFY orderByFieldChanged)

public:
    Q_INVOKABLE explicit QmlPopupRelatedFeaturesSortOrder(QObject *parent = nullptr);
    // Shares the given implementation; the methods use it without a check, so it must not be null.
    QmlPopupRelatedFeaturesSortOrder(
        const std::shared_ptr<QGVImpl::PopupRelatedFeaturesSortOrderImpl> &impl, QObject *parent);
    ~QmlPopupRelatedFeaturesSortOrder() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::PopupRelatedFeaturesSortOrderImpl> rtPopupRelatedFeaturesSortOrderImplSP() const
    {
        return m_impl;
    }

    QString relationshipId() const;
    // Parses decimal text; anything that does not fit a qint64 sets 0, so 0 can also mean input
    // that was not understood.
    void setRelationshipId(const QString &id);
    // Reports an overflow when the id has no exact double.
    double relationshipIdAsInt();
    // A whole number within +-2^53 sets exactly that id; any other value sets 0.
    void setRelationshipIdAsInt(double id);
    QmlOrderBy *orderByField() const;
    void setOrderByField(QmlOrderBy *orderBy);

    // The four list functions read list->data as a QList of sort order implementations. The
    // definition below uses only the count and element functions, since its own append and clear
    // also update its implementation and signal.
    static int listCount(QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list);
    static QmlPopupRelatedFeaturesSortOrder *listAt(
        QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list, int index);
    static void listAppend(
        QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list, QmlPopupRelatedFeaturesSortOrder *item);
    static void listClear(QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list);

signals:
    void orderByFieldChanged();
    void relationshipIdChanged();
    // Follows relationshipIdChanged through a connection made in the constructor; the revision
    // matches that of its property.
    Q_REVISION(3) void relationshipIdAsIntChanged();

private:
    std::shared_ptr<QGVImpl::PopupRelatedFeaturesSortOrderImpl> m_impl;
};

// Whether a popup lists related features and in which orders ("PopupRelatedFeaturesDefinition"); sort
// orders declared inside it are appended at once, in declaration order.
class QmlPopupRelatedFeaturesDefinition : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(bool showRelatedFeatures READ showRelatedFeatures WRITE setShowRelatedFeatures NOTIFY
            showRelatedFeaturesChanged)
    Q_PROPERTY(
        QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> sortOrder READ sortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    Q_INVOKABLE explicit QmlPopupRelatedFeaturesDefinition(QObject *parent = nullptr);
    QmlPopupRelatedFeaturesDefinition(
        const std::shared_ptr<QGVImpl::PopupRelatedFeaturesDefinitionImpl> &impl, QObject *parent);
    ~QmlPopupRelatedFeaturesDefinition() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::PopupRelatedFeaturesDefinitionImpl>
    rtPopupRelatedFeaturesDefinitionImplSP() const
    {
        return m_impl;
    }

    bool showRelatedFeatures() const;
    void setShowRelatedFeatures(bool show);
    // The returned list points into this object, at m_sortOrder, and must not be used after the
    // definition is destroyed.
    QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> sortOrder();
    QQmlListProperty<QObject> objects();

signals:
    void showRelatedFeaturesChanged();
    void sortOrderChanged();

private:
    static void sortOrderAppend(
        QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list, QmlPopupRelatedFeaturesSortOrder *order);
    static void sortOrderClear(QQmlListProperty<QmlPopupRelatedFeaturesSortOrder> *list);
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *child);
    // The one path for adding an order, shared by the sortOrder list and the default objects list;
    // null is ignored without a signal.
    void appendSortOrder(QmlPopupRelatedFeaturesSortOrder *order);

    std::shared_ptr<QGVImpl::PopupRelatedFeaturesDefinitionImpl> m_impl;
    // The list that the sortOrder property points at. Its entries are the same shared objects that
    // are handed to the implementation; only the list itself is separate.
    QList<std::shared_ptr<QGVImpl::PopupRelatedFeaturesSortOrderImpl>> m_sortOrder;
};
