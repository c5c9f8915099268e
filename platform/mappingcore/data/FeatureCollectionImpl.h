#pragma once

#include "LoadableImpl.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace QGVImpl {

class FeatureCollectionTableListImpl;
class ItemImpl;
class PortalFolderImpl;
class PortalImpl;
class TaskWatcherImpl;

// A feature collection: a list of feature collection tables. Its JSON form is the core's own:
//   { "type": "featureCollection",
//     "tables": [ { "title": text, "geometryType": the GeometryType value, "hasZ": bool, "hasM": bool,
//                   "spatialReference": spatial reference JSON, "fields": [ { "name", "type" (the
//                   FieldType value), "alias", "length" } ], "renderer": renderer JSON,
//                   "features": [ { "attributes": { name: value }, "geometry": geometry JSON } ] } ] }
// Dates are ISO 8601 texts in UTC, blobs Base64 texts. Members the core does not read are kept, at the top
// level as the collection's unknown JSON, and written back. fromJson answers null for text that is not a
// JSON object of this form (an object without a "tables" array). Loading loads every table; with an item
// and no tables, it first fetches the item's data (ItemImpl::fetchData) and reads its tables from it.
// saveAs adds a new "Feature Collection" item with this JSON as its data to the portal's signed-in user's
// content (in the folder, when one is given), with the title, tags and description; the collection's item
// is then that item. save writes the JSON as the data of the collection's portal item (an update of the
// item); a collection without a portal item, or a portal without a signed-in user, completes false with an
// error saying so. The thumbnail (PNG bytes) is kept with the item made; the portal's add has no part for
// it yet. The user's add reports no task, so its next completion is taken as this save's.
class FeatureCollectionImpl : public LoadableImpl
{
    Q_OBJECT

public:
    FeatureCollectionImpl();
    ~FeatureCollectionImpl() override;

    static std::shared_ptr<FeatureCollectionImpl> fromJson(const QString &json);
    QString toJson() const;
    QJsonObject unknownJson() const { return m_unknownJson; }

    std::shared_ptr<FeatureCollectionTableListImpl> tables() const { return m_tables; }
    std::shared_ptr<ItemImpl> item() const { return m_item; }
    void setItem(const std::shared_ptr<ItemImpl> &item) { m_item = item; }

    std::shared_ptr<TaskWatcherImpl> save();
    std::shared_ptr<TaskWatcherImpl> saveAs(const std::shared_ptr<PortalImpl> &portal, const QString &title,
        const QStringList &tags, const std::shared_ptr<PortalFolderImpl> &folder, const QString &description,
        const QByteArray &thumbnail);
    // The thumbnail given to the last saveAs.
    QByteArray thumbnail() const { return m_thumbnail; }

signals:
    void saveCompleted(const QUuid &taskId, bool success);
    void saveAsCompleted(const QUuid &taskId, bool success);

protected:
    void loadContent(const LoadDone &done) override;

private:
    // Reads the tables of a JSON object into the list; false when it is not a collection.
    bool readObject(const QJsonObject &object);
    void loadTables(const LoadDone &done);

    std::shared_ptr<FeatureCollectionTableListImpl> m_tables;
    std::shared_ptr<ItemImpl> m_item;
    QJsonObject m_unknownJson;
    std::unique_ptr<QTemporaryDir> m_fetchFolder;
    QByteArray m_thumbnail;
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureCollectionImpl>)
