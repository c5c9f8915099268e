#pragma once

#include "PortalItemListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlError;
class QmlPortalItem;

// The items of a portal search, a user or a portal's featured content ("PortalItemListModel"), made by their
// owner over its core list. At most one wrapper exists per item: rows are read through the registered one.
class QmlPortalItemListModel : public QmlCoreListModel<QGVImpl::PortalItemListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        UrlRole = Qt::UserRole + 1,
        ItemIdRole,
        AccessRole,
        AccessAndUseConstraintsHtmlRole,
        AverageRatingRole,
        CommentCountRole,
        CommentsEnabledRole,
        CultureRole,
        FolderIdRole,
        NameRole,
        OwnerRole,
        RatingCountRole,
        ServiceUrlRole,
        SizeRole,
        TypeRole,
        TypeKeywordsRole,
        TypeNameRole,
        ViewCountRole,
        DescriptionRole,
        ExtentRole,
        SnippetRole,
        TitleRole,
        AccessInformationRole,
        TagsRole,
        CreatedRole,
        ModifiedRole,
        SpatialReferenceRole,
        ThumbnailUrlRole,
    };

    // Without a list until updatePortalItems gives one.
    explicit QmlPortalItemListModel(QObject *parent);
    // An empty list gives an empty model that ignores every edit.
    QmlPortalItemListModel(const std::shared_ptr<QGVImpl::PortalItemListImpl> &list, QObject *parent);
    ~QmlPortalItemListModel() override;

    Q_INVOKABLE void append(QmlPortalItem *portalItem);
    Q_INVOKABLE void clear();
    // The element's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlPortalItem *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlPortalItem *portalItem);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    // By core item: two wrappers of one item are the same item.
    Q_INVOKABLE bool contains(QmlPortalItem *portalItem) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // Rows are written through setProperty only.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The wrapper that reads a row: the registered one (created false), else a new registered one that the
    // caller deletes (created true). Null without a list or an item.
    QmlPortalItem *getInternal(int index, bool &created) const;
    // Replaces the list inside one model reset; the new list is followed as a constructed one.
    void updatePortalItems(const std::shared_ptr<const QGVImpl::PortalItemListImpl> &list);

signals:
    void portalItemAdded(int index);
    void portalItemRemoved(int index);

protected:
    void emitAdded(int index) override { emit portalItemAdded(index); }
    void emitRemoved(int index) override { emit portalItemRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;

private:
    void setupRoles();
    void followItems();
};
