/*
 * Connects a core feature collection to QML: loading, its JSON form, the portal item, the tables
 * and saving. The wrapper registers itself as the core object's outer and listens to its signals;
 * setJson swaps the core object, after which both steps are repeated. Children declared in QML
 * arrive through objectAppend and wait in pending members until componentComplete hands them over.
 * Both kinds of save share one status and one task id, so they exclude each other.
 */
#include "QmlFeatureCollection.h"

#include "FeatureCollectionImpl.h"
#include "FeatureCollectionTableImpl.h"
#include "FeatureCollectionTableListImpl.h"
#include "ItemImpl.h"
#include "QGVImplJsonUtility.h"
#include "QmlError.h"
#include "QmlFeatureCollectionTable.h"
#include "QmlFeatureCollectionTableListModel.h"
#include "QmlJavaScriptOwned.h"
#include "QmlLoadableHelper.h"
#include "QmlPortal.h"
#include "QmlPortalFolder.h"
#include "QmlTerrikItem.h"
#include "QmlTerrikItemFactory.h"
#include "TaskWatcherImpl.h"
#include "TerrikRuntimeLogging.h"

#include <QBuffer>
#include <QImage>

// Starts from an empty core collection, which the other constructor registers and connects.
QmlFeatureCollection::QmlFeatureCollection(QObject *parent)
    : QmlFeatureCollection(std::make_shared<QGVImpl::FeatureCollectionImpl>(), parent)
{ }

QmlFeatureCollection::QmlFeatureCollection(
    const std::shared_ptr<QGVImpl::FeatureCollectionImpl> &impl, QObject *parent)
    : QmlObject(parent)
    , m_impl(impl)
{
    if (m_impl) {
        m_impl->setOuter(this);
        connectSignals();
    }
}

QmlFeatureCollection::~QmlFeatureCollection() = default;

void QmlFeatureCollection::connectSignals()
{
    // Needed because setJson calls this again with another core object. The previous one may still
    // be held elsewhere, and its signals must no longer reach this wrapper.
    for (const auto &connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (!m_impl)
        return;
    // The helper returns several connections, which join the list so that the next call can drop
    // them as well.
    m_connections += QmlLoadableHelper::connectLoadableSignals(this, m_impl.get());
    m_connections.append(connect(m_impl.get(), &QGVImpl::FeatureCollectionImpl::saveCompleted, this,
        [this](const QUuid &taskId, bool success) {
            // A completion of any other save is not the running one's.
            if (m_saveStatus != QmlEnums::TaskStatus::TaskStatusInProgress || taskId != m_runningSave)
                return;
            // Clearing the id before the signal lets a handler start the next save at once, as the
            // status is no longer in progress either.
            m_runningSave = QUuid();
            m_saveStatus = success ? QmlEnums::TaskStatus::TaskStatusCompleted
                                   : QmlEnums::TaskStatus::TaskStatusErrored;
            emit saveStatusChanged();
        }));
    // Uses the same status and id as the handler above, since a save and a save-as cannot run
    // together.
    m_connections.append(connect(m_impl.get(), &QGVImpl::FeatureCollectionImpl::saveAsCompleted, this,
        [this](const QUuid &taskId, bool success) {
            if (m_saveStatus != QmlEnums::TaskStatus::TaskStatusInProgress || taskId != m_runningSave)
                return;
            m_runningSave = QUuid();
            m_saveStatus = success ? QmlEnums::TaskStatus::TaskStatusCompleted
                                   : QmlEnums::TaskStatus::TaskStatusErrored;
            emit saveStatusChanged();
        }));
    QmlObject::connectSignals();
}

std::shared_ptr<QGVImpl::ObjectImpl> QmlFeatureCollection::rtObjectImplSP() const
{
    return m_impl;
}

void QmlFeatureCollection::cancelLoad()
{
    if (m_impl)
        m_impl->cancelLoad();
}

void QmlFeatureCollection::load()
{
    if (m_impl)
        m_impl->load();
}

void QmlFeatureCollection::retryLoad()
{
    if (m_impl)
        m_impl->retryLoad();
}

QmlEnums::LoadStatus QmlFeatureCollection::loadStatus() const
{
    return m_impl ? static_cast<QmlEnums::LoadStatus>(m_impl->loadStatus())
                  : QmlEnums::LoadStatus::LoadStatusUnknown;
}

QString QmlFeatureCollection::toJsonString() const
{
    return m_impl ? m_impl->toJson() : QString();
}

QJsonObject QmlFeatureCollection::unknownJsonObj() const
{
    return m_impl ? m_impl->unknownJson() : QJsonObject();
}

QJsonObject QmlFeatureCollection::unsupportedJsonObj() const
{
    return QJsonObject();
}

void QmlFeatureCollection::setJson(const QJsonValue &json)
{
    // Parses into a separate object first, so nothing of the current state is touched until the
    // text has proved readable.
    auto collection = QGVImpl::FeatureCollectionImpl::fromJson(QGVImpl::JsonUtility::toString(json));
    if (!collection) {
        // Unreadable text leaves the collection and its tables as they were.
        setRefusal(QML_GEODATABASE(), Q_FUNC_INFO, QStringLiteral("The JSON is not a feature collection"));
        return;
    }
    m_impl = collection;
    m_impl->setOuter(this);
    // Must follow the assignment, because connectSignals attaches to whatever m_impl holds at that
    // moment.
    connectSignals();
    emit objectChanged();
}

QmlError *QmlFeatureCollection::loadError() const
{
    const auto error = m_impl ? m_impl->loadError() : nullptr;
    return error ? javaScriptOwned(new QmlError(error, nullptr)) : nullptr;
}

QmlTerrikItem *QmlFeatureCollection::item() const
{
    return m_impl ? QmlTerrikItemFactory::create(m_impl->item()) : nullptr;
}

void QmlFeatureCollection::setItem(QmlTerrikItem *item)
{
    // Null is ignored, so an item once set can be replaced but not removed this way.
    if (!item)
        return;
    // Checked before the old link is cut: a refused call leaves the earlier item and its
    // connection in place.
    if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEODATABASE(), Q_FUNC_INFO,
            QStringLiteral("Cannot set the item on a FeatureCollection after it's loaded.")))
        return;
    // Otherwise a change in a replaced item would put that item back into the collection.
    if (m_itemConnection)
        disconnect(m_itemConnection);
    QPointer<QmlTerrikItem> weakItem(item);
    // An item may change its implementation after it was set; the signal makes the collection pick
    // up the new one.
    m_itemConnection = connect(item, &QmlObject::objectChanged, this, [this, weakItem]() {
        if (!weakItem)
            return;
        // The link refuses as the setter does.
        if (QmlLoadableHelper::refuseWhenLoaded(this, QML_GEODATABASE(), Q_FUNC_INFO,
                QStringLiteral("Cannot set the item on a FeatureCollection after it's loaded.")))
            return;
        applyItem(weakItem);
    });
    applyItem(item);
}

void QmlFeatureCollection::applyItem(QmlTerrikItem *item)
{
    // Takes the implementation the item has now; a later one arrives through the objectChanged
    // link.
    m_itemImpl = item->rtTerrikItemImplSP();
    if (m_impl)
        m_impl->setItem(m_itemImpl);
    emit itemChanged();
}

QmlFeatureCollectionTableListModel *QmlFeatureCollection::tables()
{
    // Built at the first read that finds core tables and then kept. Being a child of this object,
    // it dies with it and needs no JavaScript ownership.
    if (!m_tablesModel && m_impl && m_impl->tables())
        m_tablesModel = new QmlFeatureCollectionTableListModel(m_impl->tables(), this);
    return m_tablesModel;
}

QQmlListProperty<QObject> QmlFeatureCollection::objects()
{
    // The data pointer is null since the callbacks reach the collection through list->object.
    return QQmlListProperty<QObject>(this, nullptr, &QmlFeatureCollection::objectAppend,
        &QmlObject::objectsCount, &QmlObject::objectAt, &QmlObject::objectsClear);
}

void QmlFeatureCollection::objectAppend(QQmlListProperty<QObject> *list, QObject *object)
{
    auto *collection = qobject_cast<QmlFeatureCollection *>(list->object);
    if (!object || !collection)
        return;
    // qt_metacast matches the class name along the inheritance chain, so subclasses of
    // QmlTerrikItem pass too; it returns null for other classes.
    if (object->qt_metacast("QmlTerrikItem")) {
        auto *item = static_cast<QmlTerrikItem *>(object->qt_metacast("QmlTerrikItem"));
        // While QML is still creating the object the item is just remembered; a second one
        // replaces the first.
        if (collection->isInstantiating())
            collection->m_pendingItem = item;
        else
            collection->setItem(item);
    } else if (auto *table = qobject_cast<QmlFeatureCollectionTable *>(object)) {
        if (collection->isInstantiating()) {
            collection->m_pendingTables.append(table);
        } else if (auto *model = collection->tables()) {
            model->append(table);
        }
    }
    // Runs for handled and unknown objects alike, so that the base list holds all the declared
    // children.
    QmlObject::objectAppend(list, object);
}

void QmlFeatureCollection::componentComplete()
{
    QmlObject::componentComplete();
    if (m_pendingItem)
        setItem(m_pendingItem);
    m_pendingItem.clear();
    for (const auto &table : qAsConst(m_pendingTables)) {
        // An entry is a QPointer and reads as null if its table was deleted in the meantime.
        if (table && m_impl)
            m_impl->tables()->append(table->rtFeatureCollectionTableImplSP());
    }
    m_pendingTables.clear();
}

void QmlFeatureCollection::save()
{
    // The refusal leaves the running save, its id and its status unchanged.
    if (m_saveStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_GEODATABASE(), Q_FUNC_INFO,
            QStringLiteral(
                "There is a save operation currently in progress.Please try again after the current "
                "operation completes."));
        return;
    }
    if (!m_impl)
        return;
    m_saveStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    const auto watcher = m_impl->save();
    // The id is what the completion handlers compare with, so that the end of another task is not
    // taken for this one.
    m_runningSave = watcher ? watcher->taskId() : QUuid();
    emit saveStatusChanged();
}

void QmlFeatureCollection::saveAs(QmlPortal *portal, const QString &title, const QStringList &tags,
    QmlPortalFolder *folder, const QString &description, const QUrl &localThumbnailImage)
{
    // Leaves without a status change or a refusal, so a caller sees no signal for a missing
    // portal.
    if (!portal || !m_impl)
        return;
    if (m_saveStatus == QmlEnums::TaskStatus::TaskStatusInProgress) {
        setRefusal(QML_GEODATABASE(), Q_FUNC_INFO,
            QStringLiteral(
                "There is a save operation currently in progress.Please try again after the current "
                "operation completes."));
        return;
    }
    m_saveStatus = QmlEnums::TaskStatus::TaskStatusInProgress;
    // The folder is optional and goes down as null; an unusable thumbnail goes down as empty bytes
    // and does not stop the save.
    const auto watcher = m_impl->saveAs(portal->rtPortalImplSP(), title, tags,
        folder ? folder->rtPortalFolderImplSP() : nullptr, description, thumbnailBytes(localThumbnailImage));
    m_runningSave = watcher ? watcher->taskId() : QUuid();
    emit saveStatusChanged();
}

QByteArray QmlFeatureCollection::thumbnailBytes(const QUrl &localThumbnailImage)
{
    // Read from the file the URL names, never from the URL's text.
    QString file;
    if (localThumbnailImage.isLocalFile())
        file = localThumbnailImage.toLocalFile();
    else if (localThumbnailImage.scheme() == QLatin1String("qrc"))
        file = QLatin1Char(':') + localThumbnailImage.path();
    const QImage image = file.isEmpty() ? QImage() : QImage(file);
    // Covers an empty URL, another scheme such as http, and a file that does not decode.
    if (image.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Re-encodes whatever format was read, so a JPEG file also leaves here as PNG.
    return image.save(&buffer, "PNG") ? bytes : QByteArray();
}
