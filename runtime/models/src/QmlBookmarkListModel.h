#pragma once

#include "BookmarkListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlBookmark;
class QmlError;

// The bookmarks of a map or scene ("BookmarkListModel"), made by their owner over its core list.
class QmlBookmarkListModel : public QmlCoreListModel<QGVImpl::BookmarkListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1 };

    // An empty list gives an empty model that ignores every edit.
    QmlBookmarkListModel(const std::shared_ptr<QGVImpl::BookmarkListImpl> &list, QObject *parent);
    ~QmlBookmarkListModel() override;

    Q_INVOKABLE void append(QmlBookmark *bookmark);
    Q_INVOKABLE void clear();
    // A new bookmark wrapper on every call, owned by the script engine; null outside the list.
    Q_INVOKABLE QmlBookmark *get(int index) const;
    // Nothing outside 0..count.
    Q_INVOKABLE void insert(int index, QmlBookmark *bookmark);
    // Nothing unless both rows are in the list.
    Q_INVOKABLE void move(int from, int to);
    // The whole range or nothing.
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlBookmark *bookmark) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

signals:
    void bookmarkAdded(int index);
    void bookmarkRemoved(int index);

protected:
    void emitAdded(int index) override { emit bookmarkAdded(index); }
    void emitRemoved(int index) override { emit bookmarkRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
