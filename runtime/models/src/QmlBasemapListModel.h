#pragma once

#include "BasemapListImpl.h"
#include "QmlCoreListModel.h"

#include <QJSValue>

#include <memory>

class QmlBasemap;
class QmlError;

// Basemaps to choose from ("BasemapListModel"), made by their owner over its core list. Rows read and
// write the basemaps' one wrappers; "name" and "url" come from the basemap, the other roles from its item.
class QmlBasemapListModel : public QmlCoreListModel<QGVImpl::BasemapListImpl>
{
    Q_OBJECT

    Q_PROPERTY(QmlError *error READ error NOTIFY errorChanged)

public:
    enum Role {
        NameRole = Qt::UserRole + 1,
        UrlRole,
        AccessInformationRole,
        CreatedRole,
        DescriptionRole,
        ItemIdRole,
        TypeRole,
        ModifiedRole,
        SnippetRole,
        TagsRole,
        TitleRole,
        ThumbnailUrlRole
    };

    // An empty list gives an empty model that ignores every edit.
    QmlBasemapListModel(const std::shared_ptr<QGVImpl::BasemapListImpl> &list, QObject *parent);
    ~QmlBasemapListModel() override;

    Q_INVOKABLE void append(QmlBasemap *basemap);
    Q_INVOKABLE void clear();
    // The basemap's one wrapper: the existing one, else a new one owned by the script engine; null outside
    // the list.
    Q_INVOKABLE QmlBasemap *get(int index) const;
    Q_INVOKABLE void insert(int index, QmlBasemap *basemap);
    Q_INVOKABLE void move(int from, int to);
    Q_INVOKABLE void remove(int index, int count);
    Q_INVOKABLE void remove(int index);
    Q_INVOKABLE bool contains(QmlBasemap *basemap) const;
    Q_INVOKABLE void setProperty(int index, const QString &property, const QVariant &value);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function, const QJSValue &instance);
    Q_INVOKABLE QJSValue forEach(const QJSValue &function);

    // The basemap's registered wrapper (created false), else one made for the caller (created true), who
    // deletes it when done.
    QmlBasemap *getInternal(int index, bool &created) const;

signals:
    void basemapAdded(int index);
    void basemapRemoved(int index);

protected:
    void emitAdded(int index) override { emit basemapAdded(index); }
    void emitRemoved(int index) override { emit basemapRemoved(index); }
    QObject *element(int row) const override;
    QObject *wrapperForRow(int row, bool &created) const override;
    QVariant roleValue(QObject *wrapper, int role) const override;
    void writeRole(QObject *wrapper, const QModelIndex &index, const QVariant &value, int role) override;
};
