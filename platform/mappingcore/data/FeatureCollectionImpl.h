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
// Saving needs a portal, which this core does not have: save completes false with an error saying so.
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

signals:
    void saveCompleted(const QUuid &taskId, bool success);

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
};

} // namespace QGVImpl

Q_DECLARE_METATYPE(std::shared_ptr<QGVImpl::FeatureCollectionImpl>)
