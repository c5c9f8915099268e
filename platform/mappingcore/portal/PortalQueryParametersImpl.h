#pragma once

#include "CoreEnums.h"
#include "ObjectImpl.h"

#include "ServiceRequest.h"
#include <QMetaType>

#include <memory>

namespace QGVImpl {

class EnvelopeImpl;

// What a portal search asks for, and which page. A new one asks for 10 results from the first, in
// ascending order, public content included. The search sends q (query()), start, num, sortField,
// sortOrder ("asc", "desc") and, with a bounding box, bbox "xmin,ymin,xmax,ymax".
class PortalQueryParametersImpl : public ObjectImpl
{
    Q_OBJECT

public:
    ~PortalQueryParametersImpl() override;

    std::shared_ptr<EnvelopeImpl> boundingBox() const { return m_boundingBox; }
    void setBoundingBox(const std::shared_ptr<EnvelopeImpl> &boundingBox) { m_boundingBox = boundingBox; }
    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit; }
    bool searchPublic() const { return m_searchPublic; }
    void setSearchPublic(bool searchPublic) { m_searchPublic = searchPublic; }
    QString searchString() const { return m_searchString; }
    void setSearchString(const QString &searchString) { m_searchString = searchString; }
    QString sortField() const { return m_sortField; }
    void setSortField(const QString &sortField) { m_sortField = sortField; }
    Qelvo::TerrikRuntime::PortalQuerySortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(Qelvo::TerrikRuntime::PortalQuerySortOrder sortOrder) { m_sortOrder = sortOrder; }
    int startIndex() const { return m_startIndex; }
    void setStartIndex(int startIndex) { m_startIndex = startIndex; }

    // The criteria joined with " AND ", in a fixed order; values in double quotes, inner quotes and
    // backslashes escaped with a backslash.
    virtual QString query() const = 0;
    // The search's form fields. searchPublic false limits the search to the organisation (orgid).
    ServiceRequest::Form form(const QString &organizationId) const;

protected:
    PortalQueryParametersImpl();
    void copyFrom(const PortalQueryParametersImpl &other);
    static QString quoted(const QString &value);
    QStringList criteria() const;

private:
    std::shared_ptr<EnvelopeImpl> m_boundingBox;
    int m_limit = 10;
    bool m_searchPublic = true;
    QString m_searchString;
    QString m_sortField;
    Qelvo::TerrikRuntime::PortalQuerySortOrder m_sortOrder
        = Qelvo::TerrikRuntime::PortalQuerySortOrder::PortalQuerySortOrderAscending;
    int m_startIndex = 1;
};

// Item criteria: owner:"x", group:"x", id:"x" and (type:"A" OR type:"B"), after the search string.
class PortalQueryParametersForItemsImpl : public PortalQueryParametersImpl
{
    Q_OBJECT

public:
    PortalQueryParametersForItemsImpl();
    ~PortalQueryParametersForItemsImpl() override;

    QString groupId() const { return m_groupId; }
    void setGroupId(const QString &groupId) { m_groupId = groupId; }
    QString itemId() const { return m_itemId; }
    void setItemId(const QString &itemId) { m_itemId = itemId; }
    QString owner() const { return m_owner; }
    void setOwner(const QString &owner) { m_owner = owner; }
    QList<Qelvo::TerrikRuntime::PortalItemType> types() const { return m_types; }
    void setTypes(const QList<Qelvo::TerrikRuntime::PortalItemType> &types) { m_types = types; }

    QString query() const override;
    // The same search starting at startIndex.
    std::shared_ptr<PortalQueryParametersForItemsImpl> page(int startIndex) const;

private:
    QString m_groupId;
    QString m_itemId;
    QString m_owner;
    QList<Qelvo::TerrikRuntime::PortalItemType> m_types;
};

// Group criteria: owner:"x" and title:"x", after the search string.
class PortalQueryParametersForGroupsImpl : public PortalQueryParametersImpl
{
    Q_OBJECT

public:
    PortalQueryParametersForGroupsImpl();
    ~PortalQueryParametersForGroupsImpl() override;

    QString owner() const { return m_owner; }
    void setOwner(const QString &owner) { m_owner = owner; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    QString query() const override;
    std::shared_ptr<PortalQueryParametersForGroupsImpl> page(int startIndex) const;

private:
    QString m_owner;
    QString m_title;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalQueryParametersImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalQueryParametersForItemsImpl>)
Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::PortalQueryParametersForGroupsImpl>)
