#pragma once

#include "QmlListModel.h"

#include <QJSValue>
#include <QList>

#include <memory>

namespace QGVImpl {
class PreplannedMapAreaImpl;
} // namespace QGVImpl

class QmlPreplannedMapArea;

// The preplanned map areas of a web map ("PreplannedMapAreaListModel"), read-only; the owner replaces the
// whole list. Rows show the title, id, description and thumbnail of each area's portal item.
class QmlPreplannedMapAreaListModel : public QmlListModel
{
    Q_OBJECT

public:
    enum Roles {
        ItemTitleRole = Qt::UserRole + 1,
        ItemIdRole,
        ItemDescriptionRole,
        ItemThumbnailUrlRole,
    };

    explicit QmlPreplannedMapAreaListModel(QObject *parent);
    QmlPreplannedMapAreaListModel(
        const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas, QObject *parent);
    ~QmlPreplannedMapAreaListModel() override;

    // A new wrapper over the area on every call; null outside the list.
    Q_INVOKABLE QmlPreplannedMapArea *get(int index) const;
    // By core area: two wrappers of one area are the same area.
    Q_INVOKABLE bool contains(QmlPreplannedMapArea *area) const;
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance = QJSValue());

    // Replaces the list inside one model reset, then emits countChanged.
    void updateAreas(const QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> &areas);
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

protected:
    bool hasList() const override { return true; }
    int rows() const override { return m_areas.size(); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *, int) const override { return QVariant(); }
    void writeRole(QObject *, const QModelIndex &, const QVariant &, int) override { }
    void removeElements(int, int) override { }

private:
    void addRoles();

    QList<std::shared_ptr<QGVImpl::PreplannedMapAreaImpl>> m_areas;
};
