#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class PortalQueryParametersImpl;
} // namespace QGVImpl

class QmlEnvelope;

// What a portal search asks for and which page ("PortalQueryParameters"); the core keeps every value.
class QmlPortalQueryParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "boundingBox")

    // A new wrapper over the core's envelope on every read; null without a bounding box.
    Q_PROPERTY(QmlEnvelope *boundingBox READ boundingBox WRITE setBoundingBox NOTIFY boundingBoxChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(QString query READ query NOTIFY queryChanged)
    Q_PROPERTY(bool searchPublic READ searchPublic WRITE setSearchPublic NOTIFY searchPublicChanged)
    Q_PROPERTY(QString searchString READ searchString WRITE setSearchString NOTIFY searchStringChanged)
    Q_PROPERTY(QString sortField READ sortField WRITE setSortField NOTIFY sortFieldChanged)
    Q_PROPERTY(
        QmlEnums::PortalQuerySortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)
    Q_PROPERTY(int startIndex READ startIndex WRITE setStartIndex NOTIFY startIndexChanged)

public:
    QmlPortalQueryParameters(
        const std::shared_ptr<QGVImpl::PortalQueryParametersImpl> &impl, QObject *parent);
    ~QmlPortalQueryParameters() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    std::shared_ptr<QGVImpl::PortalQueryParametersImpl> rtPortalQueryParametersImplSP() const
    {
        return m_impl;
    }

    QmlEnvelope *boundingBox() const;
    void setBoundingBox(QmlEnvelope *envelope);
    int limit() const;
    void setLimit(int limit);
    QString query() const;
    bool searchPublic() const;
    void setSearchPublic(bool searchPublic);
    QString searchString() const;
    void setSearchString(const QString &searchString);
    QString sortField() const;
    void setSortField(const QString &sortField);
    QmlEnums::PortalQuerySortOrder sortOrder() const;
    void setSortOrder(QmlEnums::PortalQuerySortOrder sortOrder);
    int startIndex() const;
    void setStartIndex(int startIndex);

signals:
    void boundingBoxChanged();
    void limitChanged();
    void queryChanged();
    void searchPublicChanged();
    void searchStringChanged();
    void sortFieldChanged();
    void sortOrderChanged();
    void startIndexChanged();

protected:
    // Parameters QML makes announce a new query after the criterion that changed it, so that every
    // listener sees the criterion first; those a result set hands out never do.
    enum class QueryFollows { None, Criteria, CriteriaAndSearchString };
    void setQueryFollows(QueryFollows follows) { m_queryFollows = follows; }
    void criterionChanged(bool searchString = false);

private:
    std::shared_ptr<QGVImpl::PortalQueryParametersImpl> m_impl;
    QueryFollows m_queryFollows = QueryFollows::None;
};
