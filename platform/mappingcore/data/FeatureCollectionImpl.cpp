/*
 * Reads, writes, saves and loads a collection of feature tables. JSON text passes through
 * readObject() on the way in and toJson() on the way out, with members it does not interpret
 * carried along. Saving sends that JSON to the collection's portal item, or to a new item that
 * then becomes the collection's own. Loading first fetches the item's data if there are no tables
 * yet, then loads the tables, and reports once those it waits for have ended.
 */
#include "FeatureCollectionImpl.h"

#include "ErrorImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "ItemImpl.h"
#include "PortalFolderImpl.h"
#include "PortalImpl.h"
#include "PortalItemImpl.h"
#include "PortalUserImpl.h"
#include "TaskWatcherImpl.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace QGVImpl {

namespace {

// A collection's data is JSON text; more than this is not read.
constexpr qint64 featureCollectionMaxBytes = 256 * 1024 * 1024;

} // namespace

FeatureCollectionImpl::FeatureCollectionImpl()
    : m_tables(std::make_shared<FeatureCollectionTableListImpl>())
{ }

FeatureCollectionImpl::~FeatureCollectionImpl() = default;

// Null when the text is not a JSON object or when its tables cannot all be read; a partly read
// collection is never returned.
std::shared_ptr<FeatureCollectionImpl> FeatureCollectionImpl::fromJson(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return nullptr;
    auto collection = std::make_shared<FeatureCollectionImpl>();
    if (!collection->readObject(document.object()))
        return nullptr;
    return collection;
}

// False when "tables" is missing or not an array, or when one table cannot be read. An empty array
// is accepted.
bool FeatureCollectionImpl::readObject(const QJsonObject &object)
{
    const QJsonValue tables = object.value(QStringLiteral("tables"));
    if (!tables.isArray())
        return false;
    // Tables are gathered here first, so a bad one further on leaves the collection as it was.
    QList<std::shared_ptr<FeatureCollectionTableImpl>> read;
    for (const QJsonValue &value : tables.toArray()) {
        auto table = FeatureCollectionTableImpl::fromJsonObject(value.toObject());
        if (!table)
            return false;
        read.append(table);
    }
    for (const auto &table : qAsConst(read))
        m_tables->append(table);
    // What is left after removing these two members is what toJson() starts from, so unknown
    // members survive a read and a write.
    m_unknownJson = object;
    m_unknownJson.remove(QStringLiteral("type"));
    m_unknownJson.remove(QStringLiteral("tables"));
    return true;
}

// The type and tables are inserted over the kept members, with the tables in their present state,
// not as they were read.
QString FeatureCollectionImpl::toJson() const
{
    QJsonObject object = m_unknownJson;
    object.insert(QStringLiteral("type"), QStringLiteral("featureCollection"));
    QJsonArray tables;
    for (const auto &table : m_tables->elements())
        tables.append(table->toJsonObject());
    object.insert(QStringLiteral("tables"), tables);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

namespace {

std::shared_ptr<ErrorImpl> collectionSaveError(const QString &message)
{
    return std::make_shared<ErrorImpl>(
        message, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
}

// Connects once: the first emission of the signal runs the slot and ends the connection.
template<typename Sender, typename Signal, typename Slot>
void collectionConnectOnce(Sender *sender, Signal signal, QObject *context, Slot slot)
{
    // The slot needs the connection that connect() has yet to return, so both share it through
    // this pointer.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sender, signal, context, [connection, slot](auto... arguments) {
        // Disconnecting before the slot runs keeps the slot from being entered again if it makes
        // the sender emit once more.
        QObject::disconnect(*connection);
        slot(arguments...);
    });
}

} // namespace

// Overwrites the data of the item the collection already has. Without a portal item that has an
// id, it emits errorOccurred and then saveCompleted with false; otherwise the item's own update
// decides the result.
std::shared_ptr<TaskWatcherImpl> FeatureCollectionImpl::save()
{
    QPointer<FeatureCollectionImpl> self(this);
    return TaskWatcherImpl::start(this, [self](const QUuid &taskId) {
        if (!self)
            return;
        const auto item = std::dynamic_pointer_cast<PortalItemImpl>(self->m_item);
        if (!item || item->itemId().isEmpty()) {
            emit self->errorOccurred(collectionSaveError(QStringLiteral(
                "The feature collection has no portal item to save to: save it as a new item")));
            emit self->saveCompleted(taskId, false);
            return;
        }
        // Connected before the update starts, so its completion cannot be missed. With the
        // collection as context, the connection also ends when the collection is destroyed.
        collectionConnectOnce(item.get(), &PortalItemImpl::updateDataCompleted, self.data(),
            [self, taskId](bool success, const QString &) {
                if (self)
                    emit self->saveCompleted(taskId, success);
            });
        item->updateDataWithJson(self->toJson());
    });
}

// Makes a new portal item from the collection's JSON and adds it to the signed-in user's content.
// Without a portal or a user it emits errorOccurred and then saveAsCompleted with false.
std::shared_ptr<TaskWatcherImpl> FeatureCollectionImpl::saveAs(const std::shared_ptr<PortalImpl> &portal,
    const QString &title, const QStringList &tags, const std::shared_ptr<PortalFolderImpl> &folder,
    const QString &description, const QByteArray &thumbnail)
{
    m_thumbnail = thumbnail;
    QPointer<FeatureCollectionImpl> self(this);
    return TaskWatcherImpl::start(
        this, [self, portal, title, tags, folder, description](const QUuid &taskId) {
            if (!self)
                return;
            const auto user = portal ? portal->portalUser() : nullptr;
            if (!user) {
                emit self->errorOccurred(collectionSaveError(QStringLiteral(
                    "Saving a feature collection as an item needs a portal with a signed-in user")));
                emit self->saveAsCompleted(taskId, false);
                return;
            }
            auto item = std::make_shared<PortalItemImpl>();
            item->setPortal(portal);
            item->setType(Qelvo::TerrikRuntime::PortalItemType::PortalItemTypeFeatureCollection);
            item->setTitle(title);
            item->setTags(tags);
            item->setDescription(description);
            user->addPortalItemWithJson(self.data(), item, self->toJson(), folder, self->m_thumbnail,
                [self, item, taskId](const std::shared_ptr<ErrorImpl> &error) {
                    // The new item is taken over only on success, so a failed attempt leaves the
                    // earlier item as the target of save().
                    if (!error)
                        self->m_item = item;
                    emit self->saveAsCompleted(taskId, !error);
                });
        });
}

// Tables already present, read from JSON or added by a caller, take precedence: the item's data is
// fetched only when there is an item and the table list is empty.
void FeatureCollectionImpl::loadContent(const LoadDone &done)
{
    if (!m_item || !m_tables->isEmpty()) {
        loadTables(done);
        return;
    }
    // The folder is a member because it must outlast this call: the fetch writes its file there
    // later.
    m_fetchFolder = std::make_unique<QTemporaryDir>();
    const QString target = m_fetchFolder->filePath(QStringLiteral("collection.json"));
    auto item = m_item;
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(
        item.get(), &ItemImpl::fetchDataCompleted, this, [this, done, target, connection](bool success) {
            disconnect(*connection);
            QFile file(target);
            QString error;
            // The size is checked before the file is read into memory; a file over the bound, 256
            // MiB, gives the same error as a failed fetch.
            if (!success || file.size() > featureCollectionMaxBytes || !file.open(QIODevice::ReadOnly)) {
                error = QStringLiteral("The item's data could not be fetched");
            } else {
                const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
                if (!document.isObject() || !readObject(document.object()))
                    error = QStringLiteral("The item's data is not a feature collection");
            }
            // The bytes have been parsed by now, so the folder and its file can go, on success and
            // failure alike.
            m_fetchFolder.reset();
            if (!error.isEmpty()) {
                done(std::make_shared<ErrorImpl>(
                    error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
                return;
            }
            loadTables(done);
        });
    item->fetchData(target);
}

// Loads the tables side by side and calls done when the last awaited one ends, with the first
// error met or null. With three tables, one of them loaded, the count rises to 2 and falls to 0 as
// the others finish.
void FeatureCollectionImpl::loadTables(const LoadDone &done)
{
    const auto tables = m_tables->elements();
    // The count and the first error are shared because the table callbacks run after this method's
    // locals are gone.
    auto waiting = std::make_shared<int>(0);
    auto failed = std::make_shared<std::shared_ptr<ErrorImpl>>();
    auto finish = [done, waiting, failed]() {
        if (*waiting == 0)
            done(*failed);
    };
    for (const auto &table : tables) {
        using Qelvo::TerrikRuntime::LoadStatus;
        if (table->loadStatus() == LoadStatus::LoadStatusLoaded)
            continue;
        // Counted before the load is started, so the callback has something to take off.
        ++*waiting;
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(table.get(), &FeatureCollectionTableImpl::doneLoading, this,
            [connection, waiting, failed, finish](const std::shared_ptr<ErrorImpl> &error) {
                disconnect(*connection);
                // Later errors are dropped, but their tables are still counted down; one failure
                // does not cut the others short.
                if (error && !*failed)
                    *failed = error;
                --*waiting;
                finish();
            });
        // A failed table needs a retry and an untouched one a load. A table already loading needs
        // neither: its doneLoading is enough.
        if (table->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
            table->retryLoad();
        else if (table->loadStatus() == LoadStatus::LoadStatusNotLoaded)
            table->load();
    }
    // Reports at once when there was nothing to wait for, as with an empty collection or one whose
    // tables are all loaded.
    finish();
}

} // namespace QGVImpl
