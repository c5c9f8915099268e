/*
 * Keeps a local GeoPackage store as the working copy of one feature service layer, and moves rows,
 * edits and attachments between the two. Loading reads the layer's description, creates the store
 * from it and hands that to the base class. Answers to queries go through ingest, which writes
 * them to the store but lets rows with unsent local edits win. applyEdits sends those edits and
 * then the waiting files, while undoLocalEdits replaces them with the service's copy. Replies
 * arrive later, so callbacks hold the table through a QPointer and test it again after waiting for
 * gate().
 */
#include "ServiceFeatureTableImpl.h"

#include "AttachmentImpl.h"
#include "AttributeListImpl.h"
#include "CoreScheduler.h"
#include "CredentialImpl.h"
#include "EditResultImpl.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FieldImpl.h"
#include "GeoPackageGeometry.h"
#include "GeometryImpl.h"
#include "ItemImpl.h"
#include "OrderByImpl.h"
#include "PortalItemImpl.h"
#include "QueryParametersImpl.h"
#include "RelatedQueryParametersImpl.h"
#include "RelationshipInfoImpl.h"
#include "RequestConfigurationImpl.h"
#include "ServiceRequest.h"
#include "SqlText.h"
#include "StoreValues.h"
#include "TaskGate.h"
#include "TaskWatcherImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace QGVImpl {

using Qelvo::TerrikRuntime::EditOperation;
using Qelvo::TerrikRuntime::FeatureRequestMode;
using Qelvo::TerrikRuntime::FieldType;
using Qelvo::TerrikRuntime::LoadStatus;
using Qelvo::TerrikRuntime::QueryFeatureFields;

namespace {

// Answers of a service are read whole; none of this protocol's needs more.
constexpr qint64 sftAnswerLimit = 64 * 1024 * 1024;

std::shared_ptr<ErrorImpl> sftError(const QString &message,
    Qelvo::TerrikRuntime::ExtendedErrorType type
    = Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone)
{
    return std::make_shared<ErrorImpl>(message, type, QString());
}

// Runs one statement that returns no rows: anything but SQLITE_DONE, a returned row included,
// counts as failure. On success *error is left untouched, and undoLocalEdits relies on that when
// it tests for an empty message after its loop.
bool sftRun(sqlite3 *db, const QString &sql, const QVariantList &values, QString *error)
{
    sqlite3_stmt *stmt = nullptr;
    // When preparing fails, SQLite leaves stmt null, so there is nothing to finalize on this path.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    // SQLite numbers parameters from 1, so values.at(0) is bound to ?1.
    for (int i = 0; i < values.size(); ++i)
        StoreValues::bind(stmt, i + 1, values.at(i));
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok)
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    // The message is taken before this point, because later calls on the connection may replace
    // it.
    sqlite3_finalize(stmt);
    return ok;
}

// The ids 3 and 7 give "3, 7" with the default separator, used in messages. The form field of a
// deletion passes a bare comma instead and gets "3,7".
QString sftIdList(const QList<qint64> &ids, const QString &separator = QStringLiteral(", "))
{
    QStringList texts;
    for (const qint64 id : ids)
        texts.append(QString::number(id));
    return texts.join(separator);
}

// Qt 5.15 writes a QJsonValue of a qint64 through a double, so a whole number beyond 2^53 would reach
// the service rounded. Such a number goes into the document as a marked text that sftWrite turns back
// into its digits; the mark holds a random part, so no text of a feature can be taken for one.
const QString &sftMark()
{
    // The static is created once per process. It has to stay the same between sftInteger and
    // sftWrite, because a body is built in one call and written in another.
    static const QString mark = QStringLiteral("qgv-integer-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char(':');
    return mark;
}

QJsonValue sftInteger(qint64 value)
{
    // Within plus or minus 2^53 a double holds each whole number exactly. The next one,
    // 9007199254740993, would come out as 9007199254740992, so it is stored as the mark followed
    // by its digits.
    if (value >= -9007199254740992LL && value <= 9007199254740992LL)
        return QJsonValue(value);
    return QJsonValue(sftMark() + QString::number(value));
}

// Turns marked texts back into bare numbers: the quoted mark followed by 9007199254740993 becomes
// 9007199254740993 without quotes. The mark consists of letters, digits, hyphens and a colon,
// which JSON does not escape, so a search in the written bytes finds it. A body that may hold a
// value from sftInteger has to be written here and not by QJsonDocument alone.
QByteArray sftWrite(const QJsonObject &body)
{
    QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    const QByteArray mark = '"' + sftMark().toUtf8();
    int at;
    // Each round removes one mark, so the search can start from the beginning again and still
    // ends.
    while ((at = json.indexOf(mark)) >= 0) {
        // The mark searched for includes the opening quote, so the digits start right after it and
        // run to the next quote. The replacement covers both quotes.
        const int end = json.indexOf('"', at + mark.size());
        if (end < 0)
            break;
        json.replace(at, end - at + 1, json.mid(at + mark.size(), end - at - mark.size()));
    }
    return json;
}

// "orderBy": [{"field", "order"}] when there is any order.
void sftInsertOrder(QJsonObject *body, const QList<std::shared_ptr<OrderByImpl>> &orderByFields)
{
    QJsonArray order;
    // Null entries are skipped, so a list holding nothing else adds no key. An order that is not
    // descending is sent as "asc".
    for (const auto &orderBy : orderByFields) {
        if (!orderBy)
            continue;
        order.append(QJsonObject { { QStringLiteral("field"), orderBy->fieldName() },
            { QStringLiteral("order"),
                orderBy->sortOrder() == Qelvo::TerrikRuntime::SortOrder::SortOrderDescending
                    ? QStringLiteral("desc")
                    : QStringLiteral("asc") } });
    }
    if (!order.isEmpty())
        body->insert(QStringLiteral("orderBy"), order);
}

// Scans the map because its own lookup is case-sensitive, while a service may spell a field
// differently from the layer description. An invalid QVariant tells the caller that no such key
// was found, and ingest then leaves the column alone.
QVariant sftAttribute(const QVariantMap &map, const QString &name)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    }
    return QVariant();
}

// Chooses the JSON form by the type held in the variant. Dates are written in UTC with
// milliseconds, so noon at two hours ahead of UTC ends in T10:00:00.000Z, and bytes are written as
// Base64 text. Types not listed fall back to their text.
QJsonValue sftJsonValue(const QVariant &value)
{
    // In Qt 5 a variant holding a null QString is null too, so it is sent as JSON null, whereas an
    // empty but non-null string is sent as "".
    if (!value.isValid() || value.isNull())
        return QJsonValue::Null;
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sftInteger(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QJsonValue(value.toDouble());
    case QMetaType::Bool:
        return QJsonValue(value.toBool());
    case QMetaType::QDateTime:
        return QJsonValue(value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case QMetaType::QByteArray:
        return QJsonValue(QString::fromLatin1(value.toByteArray().toBase64()));
    default:
        return QJsonValue(value.toString());
    }
}

} // namespace

// Path and table name start empty because the store does not exist yet. loadLayer supplies both
// through setSource once the layer has been described.
ServiceFeatureTableImpl::ServiceFeatureTableImpl()
    : TerrikFeatureTableImpl(QString(), QString())
{ }

ServiceFeatureTableImpl::ServiceFeatureTableImpl(const QUrl &url)
    : ServiceFeatureTableImpl()
{
    setUrl(url);
}

ServiceFeatureTableImpl::~ServiceFeatureTableImpl()
{
    // The store is this table's alone; SQLite lets go of it when the base closes its connection.
    if (!path().isEmpty() && path().startsWith(storeFolder())) {
        // The folder test above keeps a file outside storeFolder() from being removed here. SQLite
        // may leave a write-ahead log and a shared memory file beside the store. QFile::remove
        // just returns false when one of them does not exist, so that needs no test.
        QFile::remove(path());
        QFile::remove(path() + QStringLiteral("-wal"));
        QFile::remove(path() + QStringLiteral("-shm"));
    }
}

// The static makes one folder per process at the first call, with the six X replaced by random
// characters. QTemporaryDir deletes the folder and what is left in it when the static is destroyed
// at exit.
QString ServiceFeatureTableImpl::storeFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/pallora-service-stores-XXXXXX"));
    return folder.path();
}

Qelvo::TerrikRuntime::FeatureTableType ServiceFeatureTableImpl::featureTableType() const
{
    return Qelvo::TerrikRuntime::FeatureTableType::FeatureTableTypeServiceFeatureTable;
}

// Tries the sources in a fixed order: an explicit URL, then the item's service with m_layerId,
// then the service of m_table with the related layer's id. When none of them gives a URL the
// result is empty, which loadLayer reports as an error.
QUrl ServiceFeatureTableImpl::layerUrl() const
{
    if (!url().isEmpty())
        return url();
    // Trailing slashes go first, so a path of "/svc//" with layer 2 becomes "/svc/2" and not
    // "/svc///2".
    const auto withLayer = [](QUrl base, qint64 id) {
        QString path = base.path();
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        base.setPath(path + QLatin1Char('/') + QString::number(id));
        return base;
    };
    // A portal item names its service; a plain item's data URL is the service's.
    const auto portalItem = std::dynamic_pointer_cast<PortalItemImpl>(m_item);
    const QUrl service = portalItem ? portalItem->serviceUrl() : m_item ? m_item->dataUrl() : QUrl();
    if (!service.isEmpty())
        return withLayer(service, m_layerId);
    if (m_table && m_relationshipInfo) {
        QUrl service = m_table->layerUrl();
        QString path = service.path();
        // The slashes must go before the last segment is cut. Otherwise "/svc/0/" would lose only
        // its final slash and keep the layer number. With them gone, "/svc/0" becomes "/svc", and
        // related layer 3 gives "/svc/3".
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        service.setPath(path.left(path.lastIndexOf(QLatin1Char('/'))));
        return withLayer(service, m_relationshipInfo->relatedTableId());
    }
    return QUrl();
}

// A null body makes a request without JSON, as the description of the layer is read. A given body
// is written out before this returns, so callers may pass the address of a local object.
void ServiceFeatureTableImpl::send(const QString &path, const QJsonObject *body, const Reply &reply)
{
    ServiceRequest::Request request;
    if (body) {
        request.post = true;
        request.json = sftWrite(*body);
    }
    send(path, request, reply);
}

// Hands the reply either a body with an empty error, or an empty body with a message, so receivers
// need to test the message only. The path is appended to the layer's URL.
void ServiceFeatureTableImpl::send(const QString &path, ServiceRequest::Request request, const Reply &reply)
{
    // Once a load has begun, requests keep to the URL it used, so a later change of the item or
    // URL does not send the edits of this store to another layer.
    request.url = m_loadedUrl.isEmpty() ? layerUrl() : m_loadedUrl;
    request.url.setPath(request.url.path() + path);
    const auto answered = [reply](const ServiceRequest::Answer &answer) {
        // Looked at before answer.ok(), so an error document delivered with a successful status
        // still counts as a failure. When both fail, the service's own message is the one passed
        // on.
        const QString serviceMessage = FeatureServiceJson::serviceError(answer.body);
        if (!serviceMessage.isEmpty())
            reply(QByteArray(), serviceMessage);
        else if (!answer.ok())
            reply(QByteArray(), answer.error);
        else
            reply(answer.body, QString());
    };
    ServiceRequest::send(this, request, this, sftAnswerLimit, answered);
}

// These are the fields shared by the form requests that add and delete attachments. The version
// goes under "gdbVersion" here, while the JSON bodies name it "version".
ServiceRequest::Form ServiceFeatureTableImpl::editForm() const
{
    ServiceRequest::Form form { { QStringLiteral("f"), QStringLiteral("json") } };
    if (!m_version.isEmpty())
        form.append({ QStringLiteral("gdbVersion"), m_version });
    return form;
}

void ServiceFeatureTableImpl::loadContent(const LoadDone &done)
{
    // A portal item tells its service URL once it has loaded.
    const auto portalItem = std::dynamic_pointer_cast<PortalItemImpl>(m_item);
    // The item matters only when no URL was set, because layerUrl takes an explicit URL first.
    // With one set, loading goes straight to loadLayer without waiting for the item.
    if (url().isEmpty() && portalItem && portalItem->loadStatus() != LoadStatus::LoadStatusLoaded) {
        QPointer<ServiceFeatureTableImpl> self(this);
        // The connection is kept in shared storage so that the slot can disconnect itself. Without
        // that, a later load of the same item would run this slot again and call done a second
        // time.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(portalItem.get(), &PortalItemImpl::doneLoading, this,
            [self, connection, done](const std::shared_ptr<ErrorImpl> &error) {
                QObject::disconnect(*connection);
                if (!self)
                    return;
                if (error)
                    done(error);
                else
                    self->loadLayer(done);
            });
        // The slot is connected before the load starts, so a completion signalled from within load
        // or retryLoad is not missed.
        if (portalItem->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
            portalItem->retryLoad();
        else
            portalItem->load();
        return;
    }
    loadLayer(done);
}

// Loads in two steps: the service describes the layer, then a new store is created from that
// description and the base class loads from it. A failure at any step goes to done with its
// reason, and the base load is not reached.
void ServiceFeatureTableImpl::loadLayer(const LoadDone &done)
{
    const QUrl layer = layerUrl();
    if (layer.isEmpty() || !layer.isValid()) {
        done(sftError(
            QStringLiteral("The service feature table has no URL, item or related table to load from")));
        return;
    }
    // Set before the request, because send takes its URL from here. On a repeated load it replaces
    // the URL of the previous attempt.
    m_loadedUrl = layer;
    QPointer<ServiceFeatureTableImpl> self(this);
    send(QString(), nullptr, [self, done](const QByteArray &body, const QString &error) {
        if (!self)
            return;
        if (!error.isEmpty()) {
            done(sftError(error, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNetworkError));
            return;
        }
        FeatureServiceJson::Layer description;
        QString why;
        if (!FeatureServiceJson::readLayer(body, &description, &why)) {
            done(sftError(why));
            return;
        }
        // The random name gives each load a file of its own, so two tables showing the same layer
        // do not share rows or local edits.
        const QString path = storeFolder() + QLatin1Char('/')
            + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".gpkg");
        // The store's table needs a name even when the service gives a blank one: layer 3 is then
        // called "layer3".
        const QString name = description.name.trimmed().isEmpty()
            ? QStringLiteral("layer") + QString::number(description.id)
            : description.name.trimmed();
        if (!TerrikStore::create(path, name, description, &why)) {
            done(sftError(why, Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeFileIOError));
            return;
        }
        self->setSource(path, name);
        // The source has to be set before this call, since until then the table has only the empty
        // path from the constructor. The qualified name goes past loadContent of this class, which
        // would ask for the description all over again.
        self->FeatureTableImpl::loadContent(done);
    });
}

// Gives a local add its temporary id before the base class records the edit, so that the edit is
// filed under the id the row really has. Updates and deletes pass through with their id unchanged.
bool ServiceFeatureTableImpl::editRecorded(
    EditOperation operation, FeatureImpl *feature, qint64 objectId, QString *error)
{
    if (operation == EditOperation::EditOperationAdd) {
        // The store gave the next row id, which a row the service sends later may have: a local add takes
        // a negative id until applyEdits brings the service's.
        sqlite3 *db = database();
        qint64 lowest = 0;
        sqlite3_stmt *stmt = nullptr;
        const QString sql = QStringLiteral("SELECT min(") + SqlText::quoted(m_layer.objectIdField)
            + QStringLiteral(") FROM ") + SqlText::quoted(tableName());
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK
            && sqlite3_step(stmt) == SQLITE_ROW)
            lowest = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
        // Takes one less than the lowest id, and at most -1. With ids 5 and 9 in the table the
        // first add gets -1 and the next gets -2. An empty table or a failed query also counts as
        // 0 and gives -1.
        const qint64 local = qMin<qint64>(lowest, 0) - 1;
        // The row is renumbered first, and a failure leaves the feature object as it was. After
        // that the feature, its object id attribute and the edit recorded below must agree on the
        // new id, or later lookups by id would miss the row.
        if (!TerrikStore::renumber(db, tableName(), m_layer.objectIdField, objectId, local, error))
            return false;
        feature->setStored(local);
        if (feature->attributes())
            feature->attributes()->replaceAttribute(m_layer.objectIdField, local);
        objectId = local;
    }
    return TerrikFeatureTableImpl::editRecorded(operation, feature, objectId, error);
}

// Joins the caller's condition with the definition expression; if one is blank the other is
// returned as it is, and two blanks give an empty text. The parentheses matter: "A = 1" with "B =
// 2 OR C = 3" becomes "(A = 1) AND (B = 2 OR C = 3)", so the OR cannot let in rows that fail the
// first part.
QString ServiceFeatureTableImpl::combinedWhere(const QString &where) const
{
    const QString a = where.trimmed();
    const QString b = m_definitionExpression.trimmed();
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return QStringLiteral("(") + a + QStringLiteral(") AND (") + b + QStringLiteral(")");
}

// The object id heads each list of named fields because ingest refuses a row without one. The
// minimum choice adds the global id, type and display fields, leaving out those the layer does not
// have and those already listed. A value that is neither of the two tested here yields the object
// id alone.
QStringList ServiceFeatureTableImpl::outFieldsFor(QueryFeatureFields fields) const
{
    if (fields == QueryFeatureFields::QueryFeatureFieldsLoadAll)
        return { QStringLiteral("*") };
    QStringList names { m_layer.objectIdField };
    if (fields == QueryFeatureFields::QueryFeatureFieldsMinimum) {
        for (const QString &name : { m_layer.globalIdField, m_layer.typeIdField, m_layer.displayField }) {
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
    }
    return names;
}

// Builds the JSON of a /query request. Apart from "where", "outFields" and "returnGeometry", which
// are always written, a key is left out when its parameter asks for nothing. The definition
// expression is part of "where", so callers that fetch known ids replace that key with an empty
// text afterwards.
QJsonObject ServiceFeatureTableImpl::queryBody(
    const std::shared_ptr<QueryParametersImpl> &parameters, const QStringList &outFields) const
{
    QJsonObject body;
    body.insert(QStringLiteral("where"), combinedWhere(parameters ? parameters->whereClause() : QString()));
    QJsonArray ids;
    if (parameters) {
        for (const qint64 id : parameters->objectIds())
            ids.append(sftInteger(id));
    }
    // An empty list is not sent, which means no restriction by id. Callers that fetch particular
    // rows therefore have to make sure they have an id before they ask.
    if (!ids.isEmpty())
        body.insert(QStringLiteral("objectIds"), ids);
    if (parameters && parameters->geometry()) {
        body.insert(QStringLiteral("geometry"),
            QJsonDocument::fromJson(parameters->geometry()->toJson().toUtf8()).object());
        const char *key = QMetaEnum::fromType<Qelvo::TerrikRuntime::SpatialRelationship>().valueToKey(
            int(parameters->spatialRelationship()));
        // Drops the first 19 characters, the length of "SpatialRelationship", so a key
        // SpatialRelationshipIntersects would go out as "Intersects". An unknown value has no key
        // and results in an empty text.
        body.insert(QStringLiteral("spatialRelationship"), QString::fromLatin1(key ? key : "").mid(19));
    }
    // No fields named means all of them, and fill reads an empty list the same way when it decides
    // whether the rows are whole.
    body.insert(QStringLiteral("outFields"),
        QJsonArray::fromStringList(outFields.isEmpty() ? QStringList { QStringLiteral("*") } : outFields));
    body.insert(QStringLiteral("returnGeometry"), parameters ? parameters->isReturnGeometry() : true);
    if (parameters)
        sftInsertOrder(&body, parameters->orderByFields());
    // Zero or less means no limit, and the offset below follows the same rule, so neither key is
    // written then.
    if (parameters && parameters->maxFeatures() > 0)
        body.insert(QStringLiteral("maxFeatures"), parameters->maxFeatures());
    if (parameters && parameters->resultOffset() > 0)
        body.insert(QStringLiteral("resultOffset"), parameters->resultOffset());
    if (!m_version.isEmpty())
        body.insert(QStringLiteral("version"), m_version);
    return body;
}

// Copies the parameters for a query on the local store, adding the definition expression that
// queryBody adds for the service. The caller's object stays unchanged. The copy is made member by
// member, so a parameter added to the class later has to be copied here too, or local queries
// would ignore it. Null is passed on for the base class to answer.
std::shared_ptr<QueryParametersImpl> ServiceFeatureTableImpl::localParameters(
    const std::shared_ptr<QueryParametersImpl> &parameters) const
{
    if (!parameters)
        return parameters;
    auto local = std::make_shared<QueryParametersImpl>();
    local->setWhereClause(combinedWhere(parameters->whereClause()));
    local->setObjectIds(parameters->objectIds());
    local->setGeometry(parameters->geometry());
    local->setSpatialRelationship(parameters->spatialRelationship());
    local->setMaxFeatures(parameters->maxFeatures());
    local->setResultOffset(parameters->resultOffset());
    local->setReturnGeometry(parameters->isReturnGeometry());
    local->setOutSpatialReference(parameters->outSpatialReference());
    local->setOrderByFields(parameters->orderByFields());
    return local;
}

// Empties the cached table, either sparing the rows named in qgv_edits or removing the rows
// together with their edit records. Without an open store there is nothing cached, which counts as
// success.
bool ServiceFeatureTableImpl::deleteCachedRows(bool keepLocalEdits, QString *error)
{
    sqlite3 *db = database();
    if (!db)
        return true;
    const QString table = SqlText::quoted(tableName());
    const QString oid = SqlText::quoted(m_layer.objectIdField);
    // In the second form the edit records go only if deleting the rows worked, so a failure there
    // does not lose track of unsent edits. The table name is quoted where SQL expects an
    // identifier and bound as a value where it is compared.
    bool ok = keepLocalEdits ? sftRun(db,
                  QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + oid
                      + QStringLiteral(" NOT IN (SELECT feature_id FROM qgv_edits WHERE table_name = ?1)"),
                  { tableName() }, error)
                             : sftRun(db, QStringLiteral("DELETE FROM ") + table, {}, error)
            && sftRun(
                db, QStringLiteral("DELETE FROM qgv_edits WHERE table_name = ?1"), { tableName() }, error);
    // Done after a failure as well, because the rows may already be gone when the second statement
    // fails.
    recount();
    return ok;
}

// There is no watcher to carry an error here, so it is reported through failWith.
void ServiceFeatureTableImpl::clearCache(bool keepLocalEdits)
{
    QString error;
    if (!deleteCachedRows(keepLocalEdits, &error))
        failWith(error);
}

// Writes rows of a service answer to the store and builds the matching features. Rows with a local
// edit are not touched: a pending delete is left out of the result, and a pending update gives the
// stored feature in place of the service's. Either all rows are taken or none. The features list
// may be null when the caller needs only the store changed, but error may not.
bool ServiceFeatureTableImpl::ingest(const QList<FeatureServiceJson::Feature> &rows, bool whole,
    QList<std::shared_ptr<FeatureImpl>> *features, QString *error)
{
    sqlite3 *db = database();
    if (!db || loadStatus() != LoadStatus::LoadStatusLoaded) {
        *error = QStringLiteral("The table is not loaded");
        return false;
    }
    // GeoPackage reserves -1 for an undefined Cartesian reference system, used here when the layer
    // gives no positive wkid.
    const int srsId = m_layer.wkid > 0 ? m_layer.wkid : -1;
    const auto tableFields = fields();
    // A savepoint also works inside a transaction that is already open, where BEGIN would fail.
    if (!sftRun(db, QStringLiteral("SAVEPOINT ingest"), {}, error))
        return false;
    QList<std::shared_ptr<FeatureImpl>> made;
    bool ok = true;
    for (const auto &row : rows) {
        const QVariant idValue = sftAttribute(row.attributes, m_layer.objectIdField);
        bool exact = false;
        const qint64 objectId = idValue.toLongLong(&exact);
        // A missing or non-numeric id leaves exact false. A double is refused although it
        // converts, because it may already have been rounded to the id of another row.
        if (!exact || idValue.userType() == QMetaType::Double) {
            *error = QStringLiteral("A feature of the service's answer has no object id");
            ok = false;
            break;
        }
        // Looked up before anything is written, since the upsert below would overwrite the user's
        // unsent change.
        const EditOperation pending = TerrikStore::editOf(db, tableName(), objectId);
        if (pending == EditOperation::EditOperationDelete)
            continue;
        if (pending != EditOperation::EditOperationUnknown) {
            if (auto stored = storedFeature(objectId))
                made.append(stored);
            continue;
        }
        std::shared_ptr<GeometryImpl> geometry;
        if (!row.geometry.isEmpty()) {
            // A service may leave out the type its layer already says.
            QJsonObject json = QJsonDocument::fromJson(row.geometry).object();
            if (!json.contains(QLatin1String("type")))
                json.insert(
                    QStringLiteral("type"), FeatureServiceJson::geometryTypeName(m_layer.geometryType));
            geometry = GeometryImpl::fromJson(
                QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)));
        }
        QStringList columns;
        QVariantList values;
        for (const auto &field : tableFields) {
            if (field->fieldType() == FieldType::FieldTypeGeometry) {
                // A row without geometry leaves the column out of the statement, so a geometry
                // stored earlier survives an answer that was asked for without geometries.
                if (geometry) {
                    columns.append(field->name());
                    values.append(GeoPackageGeometry::encode(geometry->model(), srsId));
                }
                continue;
            }
            const QVariant value = sftAttribute(row.attributes, field->name());
            // Fields the answer does not hold are left out as well. A query for a few fields thus
            // updates those columns and keeps the rest of an already stored row.
            if (value.isValid()) {
                columns.append(field->name());
                values.append(value);
            }
        }
        QStringList quoted, marks, updates;
        for (int i = 0; i < columns.size(); ++i) {
            quoted.append(SqlText::quoted(columns.at(i)));
            marks.append(QLatin1Char('?') + QString::number(i + 1));
            updates.append(quoted.last() + QStringLiteral(" = excluded.") + quoted.last());
        }
        // For columns ID and NAME this reads INSERT INTO t (ID, NAME) VALUES (?1, ?2) ON
        // CONFLICT(ID) DO UPDATE SET ID = excluded.ID, NAME = excluded.NAME. An upsert is used
        // because INSERT OR REPLACE would delete the old row first and with it the columns not
        // listed. The order of columns and values has to match, as binding goes by position.
        const QString sql = QStringLiteral("INSERT INTO ") + SqlText::quoted(tableName())
            + QStringLiteral(" (") + quoted.join(QLatin1String(", ")) + QStringLiteral(") VALUES (")
            + marks.join(QLatin1String(", ")) + QStringLiteral(") ON CONFLICT(")
            + SqlText::quoted(m_layer.objectIdField) + QStringLiteral(") DO UPDATE SET ")
            + updates.join(QLatin1String(", "));
        if (!sftRun(db, sql, values, error)) {
            ok = false;
            break;
        }
        made.append(featureFrom(row.attributes, geometry, objectId, whole));
    }
    QString ignored;
    if (!ok) {
        // ROLLBACK TO undoes the rows but leaves the savepoint open, so RELEASE has to follow to
        // close it. Both write to a separate text, which keeps the reason for the failure in
        // *error.
        sftRun(db, QStringLiteral("ROLLBACK TO ingest"), {}, &ignored);
        sftRun(db, QStringLiteral("RELEASE ingest"), {}, &ignored);
        return false;
    }
    sftRun(db, QStringLiteral("RELEASE ingest"), {}, &ignored);
    recount();
    if (features)
        *features = made;
    return true;
}

// Asks the service, stores the answer and completes the watcher with the resulting features. A
// watcher that is not valid is handed back at once and no request is made. Missing parameters or
// an unloaded table complete the watcher with an error and a null result.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::serviceQuery(
    const std::shared_ptr<QueryParametersImpl> &parameters, const QStringList &outFields)
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    QPointer<ServiceFeatureTableImpl> self(this);
    const auto finish = [self, watcher](
                            const std::shared_ptr<FeatureQueryResultImpl> &result, const QString &error) {
        if (self)
            self->end(
                watcher, error,
                [self, result](const QUuid &taskId) { emit self->queryFeaturesCompleted(taskId, result); },
                true);
    };
    if (!parameters || loadStatus() != LoadStatus::LoadStatusLoaded) {
        finish(nullptr,
            parameters ? QStringLiteral("The table is not loaded") : QStringLiteral("No query parameters"));
        return watcher;
    }
    // Without a cache, the store keeps only what is edited: every answer is the service's.
    fill(queryBody(parameters, outFields), outFields,
        m_requestMode == FeatureRequestMode::FeatureRequestModeOnInteractionNoCache, finish);
    return watcher;
}

// Posts a body to /query and gives the parsed answer to read, or the reason it could not be had.
void ServiceFeatureTableImpl::query(const QJsonObject &body,
    const std::function<void(const FeatureServiceJson::Query &, const QString &)> &read)
{
    QPointer<ServiceFeatureTableImpl> self(this);
    send(QStringLiteral("/query"), &body, [self, read](const QByteArray &answer, const QString &error) {
        FeatureServiceJson::Query query;
        QString why = error;
        if (why.isEmpty())
            FeatureServiceJson::readQuery(answer, &query, &why);
        // read is not called once the table is gone. The callers' callbacks therefore use self
        // without a test at first, but have to test it again inside runExclusive, which may run
        // later.
        if (self)
            read(query, why);
    });
}

// The common path of service queries and populateFromService: ask, wait for exclusive use of the
// store, optionally empty the cache, then ingest.
void ServiceFeatureTableImpl::fill(const QJsonObject &body, const QStringList &outFields, bool emptyFirst,
    const std::function<void(const std::shared_ptr<FeatureQueryResultImpl> &, const QString &)> &finish)
{
    const bool whole = outFields.isEmpty() || outFields.contains(QStringLiteral("*"));
    QPointer<ServiceFeatureTableImpl> self(this);
    query(
        body, [self, finish, whole, emptyFirst](const FeatureServiceJson::Query &query, const QString &why) {
            if (!why.isEmpty()) {
                finish(nullptr, why);
                return;
            }
            self->gate()->runExclusive([self, finish, whole, emptyFirst, query]() {
                if (!self)
                    return;
                QString failure;
                QList<std::shared_ptr<FeatureImpl>> features;
                // The cache is emptied only after the service has answered, so a failed request
                // leaves the old rows in place. Rows with local edits are kept by the true
                // argument. If emptying fails, ingest is not tried.
                if ((emptyFirst && !self->deleteCachedRows(true, &failure))
                    || !self->ingest(query.features, whole, &features, &failure)) {
                    finish(nullptr, failure);
                    return;
                }
                finish(std::make_shared<FeatureQueryResultImpl>(
                           self->fields(), self->geometryType(), self->spatialReference(), features),
                    QString());
            });
        });
}

// In manual cache mode the store alone answers, with what populateFromService has put there. The
// other modes ask the service on each call.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::queryFeatures(
    const std::shared_ptr<QueryParametersImpl> &parameters)
{
    if (m_requestMode == FeatureRequestMode::FeatureRequestModeManualCache)
        return FeatureTableImpl::queryFeatures(localParameters(parameters));
    return serviceQuery(parameters, { QStringLiteral("*") });
}

// The choice of fields shapes the request to the service; in manual cache mode the query runs on
// the stored rows as queryFeatures does.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::queryFeaturesWithFieldOptions(
    const std::shared_ptr<QueryParametersImpl> &parameters, QueryFeatureFields fields)
{
    if (m_requestMode == FeatureRequestMode::FeatureRequestModeManualCache)
        return FeatureTableImpl::queryFeatures(localParameters(parameters));
    return serviceQuery(parameters, outFieldsFor(fields));
}

// Counts at the service without bringing rows over, so the store is not changed and the gate is
// not needed. In manual cache mode the cached rows are counted instead.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::queryFeatureCount(
    const std::shared_ptr<QueryParametersImpl> &parameters)
{
    if (m_requestMode == FeatureRequestMode::FeatureRequestModeManualCache)
        return FeatureTableImpl::queryFeatureCount(localParameters(parameters));
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    QPointer<ServiceFeatureTableImpl> self(this);
    const auto finish = [self, watcher](unsigned long long count, const QString &error) {
        if (self)
            self->end(
                watcher, error,
                [self, count, error](const QUuid &taskId) {
                    // With an error the signal still comes, carrying a count of 0.
                    emit self->queryFeatureCountCompleted(taskId, error.isEmpty() ? count : 0);
                },
                true);
    };
    if (!parameters || loadStatus() != LoadStatus::LoadStatusLoaded) {
        finish(0,
            parameters ? QStringLiteral("The table is not loaded") : QStringLiteral("No query parameters"));
        return watcher;
    }
    QJsonObject body = queryBody(parameters, { QStringLiteral("*") });
    body.insert(QStringLiteral("countOnly"), true);
    send(QStringLiteral("/query"), &body, [finish](const QByteArray &answer, const QString &error) {
        FeatureServiceJson::Query query;
        QString why = error;
        // An answer can be read without trouble and still be a list of features instead of a
        // count, which would otherwise pass for a count.
        if (why.isEmpty() && FeatureServiceJson::readQuery(answer, &query, &why) && !query.countOnly)
            why = QStringLiteral("The service's answer holds no count");
        // The count is signed and may be negative, and converting -1 to unsigned would give a huge
        // number, so it is raised to 0 first.
        finish(query.count < 0 ? 0 : static_cast<unsigned long long>(query.count), why);
    });
    return watcher;
}

// Builds one entry of "adds" or "updates". An update carries the object id and global id so that
// the service can find the row. An add leaves both out, since its object id is only the negative
// local one. The geometry key is absent when the feature has no geometry.
QJsonObject ServiceFeatureTableImpl::featureJson(
    const std::shared_ptr<FeatureImpl> &feature, bool withObjectId) const
{
    QJsonObject attributes;
    const auto list = feature->attributes();
    for (const auto &entry : list->entries()) {
        // Attributes that match no field of the table are not sent. Those that do are written
        // under the field's own spelling.
        const auto field = this->field(entry.first);
        if (!field)
            continue;
        if (field->fieldType() == FieldType::FieldTypeOID && !withObjectId)
            continue;
        if (field->fieldType() == FieldType::FieldTypeGlobalID && !withObjectId)
            continue;
        attributes.insert(field->name(), sftJsonValue(entry.second));
    }
    QJsonObject json { { QStringLiteral("attributes"), attributes } };
    if (feature->geometry())
        json.insert(QStringLiteral("geometry"),
            QJsonDocument::fromJson(feature->geometry()->toJson().toUtf8()).object());
    return json;
}

// Sends the recorded edits in one request and settles each by its own result: an accepted edit
// loses its record, a refused one keeps it and goes out again with the next call. After that the
// waiting attachments are uploaded, and only then does the watcher complete.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::applyEdits()
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    using Results = QList<std::shared_ptr<FeatureEditResultImpl>>;
    QPointer<ServiceFeatureTableImpl> self(this);
    const auto finish = [self, watcher](const Results &results, const QString &error) {
        if (self)
            self->end(watcher, error,
                [self, results](const QUuid &taskId) { emit self->applyEditsCompleted(taskId, results); });
    };
    if (!database() || loadStatus() != LoadStatus::LoadStatusLoaded) {
        finish({}, QStringLiteral("The table is not loaded"));
        return watcher;
    }
    // The id lists run parallel to the arrays: addIds.at(i) belongs to entry i of "adds". The
    // service's results are matched by the same position, so both must be appended together.
    QJsonArray adds, updates, deletes;
    QList<qint64> addIds, updateIds, deleteIds;
    for (const auto &row : TerrikStore::edits(database(), tableName())) {
        // A deleted feature has no row left to read, so its id is all that is sent.
        if (row.operation == EditOperation::EditOperationDelete) {
            deletes.append(sftInteger(row.featureId));
            deleteIds.append(row.featureId);
            continue;
        }
        const auto feature = storedFeature(row.featureId);
        // An edit whose row cannot be read is left out of the array and the id list alike, which
        // keeps the positions aligned.
        if (!feature)
            continue;
        if (row.operation == EditOperation::EditOperationAdd) {
            adds.append(featureJson(feature, false));
            addIds.append(row.featureId);
        } else {
            updates.append(featureJson(feature, true));
            updateIds.append(row.featureId);
        }
    }
    const auto sent = [finish](const Results &results) { finish(results, QString()); };
    // Even without edits there may be files left over from an earlier call whose upload failed, so
    // those are still sent.
    if (addIds.isEmpty() && updateIds.isEmpty() && deleteIds.isEmpty()) {
        sendPendingAttachments({}, sent);
        return watcher;
    }
    QJsonObject body { { QStringLiteral("adds"), adds }, { QStringLiteral("updates"), updates },
        { QStringLiteral("deletes"), deletes } };
    if (!m_version.isEmpty())
        body.insert(QStringLiteral("version"), m_version);
    send(QStringLiteral("/edits"), &body,
        [self, finish, sent, addIds, updateIds, deleteIds](const QByteArray &answer, const QString &error) {
            if (!self)
                return;
            FeatureServiceJson::Edits edits;
            QString why = error;
            if (why.isEmpty())
                FeatureServiceJson::readEdits(answer, &edits, &why);
            if (!why.isEmpty()) {
                // Nothing reached the service, or nothing is known of it: every local edit stays.
                finish({}, why);
                return;
            }
            // The store is changed only while nothing else uses it, and the table may be gone by
            // the time the turn comes.
            self->gate()->runExclusive([self, sent, edits, addIds, updateIds, deleteIds]() {
                if (!self)
                    return;
                sqlite3 *db = self->database();
                const QString table = self->tableName();
                Results results;
                QString failure;
                // With three updates sent and two results returned, the third gets this message,
                // so each edit sent still appears in the results.
                const auto outcome = [](const QList<FeatureServiceJson::EditOutcome> &list, int index) {
                    if (index < list.size())
                        return list.at(index);
                    FeatureServiceJson::EditOutcome missing;
                    missing.errorMessage = QStringLiteral("The service gave no result for this edit");
                    return missing;
                };
                // Settles one edit in the store and adds its result. Any failure of the service
                // leaves the row, its id and its edit record alone.
                const auto record = [&](EditOperation operation, qint64 localId,
                                        const FeatureServiceJson::EditOutcome &result) {
                    // A negative object id in the result means the service named none, and the
                    // local id is kept. For an accepted add with local id -1 and result 57, id
                    // becomes 57.
                    qint64 id = result.objectId >= 0 ? result.objectId : localId;
                    std::shared_ptr<ErrorImpl> editError;
                    if (!result.success) {
                        editError = sftError(result.errorMessage.isEmpty() ? QStringLiteral("The edit failed")
                                                                           : result.errorMessage);
                        id = localId;
                    } else if (operation == EditOperation::EditOperationAdd) {
                        // The row moves to the service's id first, because clearEdit is then
                        // called with that new id. The other way round it would look for an edit
                        // that is still filed under the local one.
                        if (!TerrikStore::renumber(
                                db, table, self->m_layer.objectIdField, localId, id, &failure)
                            || !TerrikStore::clearEdit(db, table, id, &failure))
                            self->failWith(failure);
                        // The files are shifted next: for attachment ids 1, 2 and 3 the maximum
                        // plus one is 4, which gives -3, -2 and -1.
                        self->noteRenumbered(localId, id);
                        // Its files wait for sendPendingAttachments under ids apart from the service's
                        // (all below zero, in the order they were added).
                        sftRun(db,
                            QStringLiteral("UPDATE qgv_attachments SET attachment_id = attachment_id - "
                                           "(SELECT MAX(attachment_id) + 1 FROM qgv_attachments WHERE "
                                           "table_name = ?1 AND feature_id = ?2) WHERE table_name = ?1 AND "
                                           "feature_id = ?2"),
                            { table, id }, &failure);
                        // The global id was not part of the add, so the one the service assigned
                        // is written back to the row here.
                        if (!self->m_layer.globalIdField.isEmpty() && !result.globalId.isEmpty())
                            sftRun(db,
                                QStringLiteral("UPDATE ") + SqlText::quoted(table) + QStringLiteral(" SET ")
                                    + SqlText::quoted(self->m_layer.globalIdField)
                                    + QStringLiteral(" = ?1 WHERE ")
                                    + SqlText::quoted(self->m_layer.objectIdField) + QStringLiteral(" = ?2"),
                                { result.globalId, id }, &failure);
                    } else if (!TerrikStore::clearEdit(db, table, localId, &failure)) {
                        // For updates and deletes clearEdit has just run as the condition of this
                        // branch. The delete branch below is therefore reached only after the edit
                        // record is gone.
                        self->failWith(failure);
                    } else if (operation == EditOperation::EditOperationDelete) {
                        // Files still waiting for a feature the service no longer has go with it.
                        sftRun(db,
                            QStringLiteral(
                                "DELETE FROM qgv_attachments WHERE table_name = ?1 AND feature_id = ?2"),
                            { table, localId }, &failure);
                    }
                    results.append(
                        std::make_shared<FeatureEditResultImpl>(operation, id, result.globalId, editError));
                };
                // Adds, updates and deletes are settled in this order, and the results are listed
                // in it too.
                for (int i = 0; i < addIds.size(); ++i)
                    record(EditOperation::EditOperationAdd, addIds.at(i), outcome(edits.adds, i));
                for (int i = 0; i < updateIds.size(); ++i)
                    record(EditOperation::EditOperationUpdate, updateIds.at(i), outcome(edits.updates, i));
                for (int i = 0; i < deleteIds.size(); ++i)
                    record(EditOperation::EditOperationDelete, deleteIds.at(i), outcome(edits.deletes, i));
                self->recount();
                // This has to follow the renumbering, because files are uploaded only for features
                // with an id of zero or more. The features just added have theirs by now.
                self->sendPendingAttachments(results, sent);
            });
        });
    return watcher;
}

// Uploads the files still waiting in the store one after the other, then passes the edit results
// with the attachment results added to finish. A file that fails does not stop the following ones.
// With nothing waiting, finish is called before this returns.
void ServiceFeatureTableImpl::sendPendingAttachments(
    const EditResults &results, const std::function<void(const EditResults &results)> &finish)
{
    struct Pending
    {
        qint64 featureId;
        TerrikStore::AttachmentRow row;
    };
    auto pending = std::make_shared<QList<Pending>>();
    QList<qint64> owners;
    for (const qint64 owner : TerrikStore::attachmentOwners(database(), tableName())) {
        // A local add (negative id) keeps its files until the service has the feature.
        if (owner < 0
            || TerrikStore::editOf(database(), tableName(), owner) == EditOperation::EditOperationDelete)
            continue;
        owners.append(owner);
        for (const auto &row : TerrikStore::attachments(database(), tableName(), owner))
            pending->append({ owner, row });
    }
    // Keyed by feature id, since the uploads of several features run through one queue and are
    // sorted back to their owners at the end.
    auto outcomes = std::make_shared<QHash<qint64, QList<std::shared_ptr<EditResultImpl>>>>();
    // Runs once after the last file. A result for a delete is passed over, as the files belong to
    // a feature that still exists.
    const auto done = [results, finish, outcomes, owners]() {
        EditResults all = results;
        for (const qint64 owner : owners) {
            std::shared_ptr<FeatureEditResultImpl> target;
            for (const auto &result : qAsConst(all)) {
                if (result->objectId() == owner
                    && result->editOperation() != EditOperation::EditOperationDelete)
                    target = result;
            }
            if (!target) {
                // Only its files were sent this time.
                target = std::make_shared<FeatureEditResultImpl>(
                    EditOperation::EditOperationUpdate, owner, QString(), nullptr);
                all.append(target);
            }
            target->setAttachmentResults(target->attachmentResults() + outcomes->value(owner));
        }
        finish(all);
    };
    QPointer<ServiceFeatureTableImpl> self(this);
    auto step = std::make_shared<std::function<void(int)>>();
    // The function holds itself weakly, since a strong pointer inside it would form a cycle and it
    // would never be freed.
    const std::weak_ptr<std::function<void(int)>> weakStep = step;
    *step = [self, pending, outcomes, done, weakStep](int index) {
        if (!self)
            return;
        if (index >= pending->size()) {
            done();
            return;
        }
        // This strong pointer travels with the upload under way and keeps the chain alive until
        // its reply. When the last reply is done nothing holds the function any longer.
        const auto next = weakStep.lock();
        const Pending item = pending->at(index);
        const auto refused = [outcomes, item](const QString &why) {
            (*outcomes)[item.featureId].append(std::make_shared<EditResultImpl>(
                EditOperation::EditOperationAdd, item.row.attachmentId, QString(),
                sftError(QStringLiteral("The attachment \"%1\" was not added: %2").arg(item.row.name, why))));
        };
        TerrikStore::NewAttachment file { item.row.name, item.row.contentType, QByteArray() };
        // The bytes are read just before the upload, so the content of one file is loaded at a
        // time and not the whole queue.
        if (!TerrikStore::attachmentData(
                self->database(), self->tableName(), item.featureId, item.row.attachmentId, &file.data)) {
            refused(QStringLiteral("Its data cannot be read from the store"));
            (*next)(index + 1);
            return;
        }
        self->uploadAttachment(item.featureId, file,
            [self, outcomes, item, refused, next, index](
                const FeatureServiceJson::EditOutcome &result, const QString &why) {
                if (!self)
                    return;
                if (!why.isEmpty()) {
                    // Kept in the store, still listed, and sent again by the next applyEdits.
                    refused(why);
                    (*next)(index + 1);
                    return;
                }
                self->gate()->runExclusive([self, outcomes, item, result, next, index]() {
                    if (!self)
                        return;
                    QString failure;
                    // The local copy is removed only after the service has accepted the file. The
                    // result recorded below carries the id the service gave it, not the local one.
                    if (!TerrikStore::editAttachments(self->database(), self->tableName(), item.featureId, {},
                            { item.row.attachmentId }, &failure))
                        self->failWith(failure);
                    (*outcomes)[item.featureId].append(std::make_shared<EditResultImpl>(
                        EditOperation::EditOperationAdd, result.objectId, result.globalId, nullptr));
                    (*next)(index + 1);
                });
            });
    };
    (*step)(0);
}

// Throws away local edits and puts the service's rows in their place. Features added locally are
// simply removed, while updated and deleted ones are fetched first, so a failed request leaves the
// edits as they were.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::undoLocalEdits()
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    QPointer<ServiceFeatureTableImpl> self(this);
    const auto finish = [self, watcher](const QString &error) {
        if (self)
            self->end(
                watcher, error, [self](const QUuid &taskId) { emit self->undoLocalEditsCompleted(taskId); });
    };
    if (!database() || loadStatus() != LoadStatus::LoadStatusLoaded) {
        finish(QStringLiteral("The table is not loaded"));
        return watcher;
    }
    // Adds are kept apart because the service has no copy of them to ask for.
    QList<qint64> added, changed;
    for (const auto &row : TerrikStore::edits(database(), tableName()))
        (row.operation == EditOperation::EditOperationAdd ? added : changed).append(row.featureId);
    // The service's copy comes first: until it is here, nothing local is thrown away.
    const auto restore = [self, finish, added, changed](const QList<FeatureServiceJson::Feature> &rows) {
        self->gate()->runExclusive([self, finish, added, changed, rows]() {
            if (!self)
                return;
            QString failure;
            sqlite3 *db = self->database();
            const QString remove = QStringLiteral("DELETE FROM ") + SqlText::quoted(self->tableName())
                + QStringLiteral(" WHERE ") + SqlText::quoted(self->m_layer.objectIdField)
                + QStringLiteral(" = ?1");
            // Edit records have to go before ingest runs, because ingest passes over rows that
            // still have one and would bring nothing back. The first failure ends the loop.
            for (const qint64 id : added + changed) {
                if (!TerrikStore::clearEdit(db, self->tableName(), id, &failure)
                    || !sftRun(db, remove, { id }, &failure))
                    break;
            }
            // Deleted features have no row left at this point, and the upsert in ingest inserts
            // them again.
            if (failure.isEmpty())
                self->ingest(rows, true, nullptr, &failure);
            self->recount();
            finish(failure);
        });
    };
    // With adds alone no request is needed. It must not be made either: an empty id list is left
    // out of the body, and the query would then ask for the whole layer.
    if (changed.isEmpty()) {
        restore({});
        return watcher;
    }
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds(changed);
    QJsonObject body = queryBody(parameters, { QStringLiteral("*") });
    // Clears the definition expression that queryBody put in, so a row outside it is restored as
    // well.
    body.insert(QStringLiteral("where"), QString());
    query(body, [finish, restore](const FeatureServiceJson::Query &query, const QString &why) {
        if (!why.isEmpty())
            finish(why);
        else
            restore(query.features);
    });
    return watcher;
}

// Fetches the given features again with all their fields, updates the store and then the feature
// objects themselves. A feature with a pending local edit keeps its stored values, because ingest
// does not overwrite it.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::loadOrRefreshFeatures(
    const QList<std::shared_ptr<FeatureImpl>> &features)
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    QPointer<ServiceFeatureTableImpl> self(this);
    const auto finish = [self, watcher](const QString &error) {
        if (self)
            self->end(watcher, error,
                [self](const QUuid &taskId) { emit self->loadOrRefreshFeaturesCompleted(taskId); });
    };
    if (!database() || loadStatus() != LoadStatus::LoadStatusLoaded) {
        finish(QStringLiteral("The table is not loaded"));
        return watcher;
    }
    QList<qint64> ids;
    for (const auto &feature : features) {
        // Features of other tables and those not yet stored are skipped, since their ids would
        // mean nothing or another row here.
        if (feature && feature->featureTable().get() == this && feature->isStored())
            ids.append(feature->objectId());
    }
    // Nothing to refresh counts as success. Going on would send a query without ids, which asks
    // for the whole layer.
    if (ids.isEmpty()) {
        finish(QString());
        return watcher;
    }
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds(ids);
    QJsonObject body = queryBody(parameters, { QStringLiteral("*") });
    // The rows were named by id, so the definition expression must not filter them out.
    body.insert(QStringLiteral("where"), QString());
    query(body, [self, finish, features](const FeatureServiceJson::Query &query, const QString &why) {
        if (!why.isEmpty()) {
            finish(why);
            return;
        }
        self->gate()->runExclusive([self, finish, features, query]() {
            if (!self)
                return;
            QString failure;
            // The store is brought up to date first, and the feature objects are refreshed after
            // that. One that cannot be refreshed is passed over and not marked whole.
            if (self->ingest(query.features, true, nullptr, &failure)) {
                for (const auto &feature : features) {
                    if (!feature || feature->featureTable().get() != self.data()
                        || !self->refreshFeature(feature.get()))
                        continue;
                    if (auto terrik = std::dynamic_pointer_cast<TerrikFeatureImpl>(feature))
                        terrik->setWhole(true);
                }
            }
            finish(failure);
        });
    });
    return watcher;
}

// Fills the cache on request, whatever the request mode, and is how a manual cache gets its rows.
// With clearCache the rows without local edits are dropped, but not before the service's answer
// has arrived.
std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::populateFromService(
    const std::shared_ptr<QueryParametersImpl> &parameters, bool clearCache, const QStringList &outFields)
{
    auto watcher = newWatcher();
    if (!watcher->isValid())
        return watcher;
    QPointer<ServiceFeatureTableImpl> self(this);
    const auto finish
        = [self, watcher](const std::shared_ptr<FeatureQueryResultImpl> &result, const QString &error) {
              if (self)
                  self->end(watcher, error, [self, result](const QUuid &taskId) {
                      emit self->populateFromServiceCompleted(taskId, result);
                  });
          };
    if (!parameters || !database() || loadStatus() != LoadStatus::LoadStatusLoaded) {
        finish(nullptr,
            parameters ? QStringLiteral("The table is not loaded") : QStringLiteral("No query parameters"));
        return watcher;
    }
    fill(queryBody(parameters, outFields), outFields, clearCache, finish);
    return watcher;
}

// Brings the remaining fields of one feature. A feature not yet stored or added locally is unknown
// to the service, so the base class handles it. Otherwise a query for its single id runs, and the
// answer passes through the store.
void ServiceFeatureTableImpl::loadFeature(TerrikFeatureImpl *feature, const LoadAnswer &answer)
{
    if (!feature->isStored()
        || TerrikStore::editOf(database(), tableName(), feature->objectId())
            == EditOperation::EditOperationAdd) {
        TerrikFeatureTableImpl::loadFeature(feature, answer);
        return;
    }
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds({ feature->objectId() });
    QJsonObject body = queryBody(parameters, { QStringLiteral("*") });
    body.insert(QStringLiteral("where"), QString());
    QPointer<ServiceFeatureTableImpl> self(this);
    QPointer<TerrikFeatureImpl> target(feature);
    query(body, [self, target, answer](const FeatureServiceJson::Query &query, QString why) {
        // The steps depend on each other from left to right. If the feature object has been
        // destroyed meanwhile, nothing is ingested and the answer carries no error.
        if (why.isEmpty() && target && self->ingest(query.features, true, nullptr, &why)
            && !self->refreshFeature(target.data()))
            why = QStringLiteral("The service has no such feature");
        answer(why.isEmpty() ? nullptr : sftError(why));
    });
}

// Attachments of a local add live in the store beside the row. The service's own are edited on the
// service: the deletions in one request, then each file in a request of its own. The service may take
// some of them and refuse others; the answer tells which took effect, and a request whose answer is lost
// counts as refused, so nothing the service may not have is dropped.
void ServiceFeatureTableImpl::editAttachments(TerrikFeatureImpl *feature,
    const QList<TerrikStore::NewAttachment> &adds, const QList<qint64> &requested, const EditAnswer &answer)
{
    // A local add has no id the service knows, so its files stay in the store until applyEdits
    // sends them.
    if (!feature->isStored() || !database()
        || TerrikStore::editOf(database(), tableName(), feature->objectId())
            == EditOperation::EditOperationAdd) {
        TerrikFeatureTableImpl::editAttachments(feature, adds, requested, answer);
        return;
    }
    if (!feature->canEditAttachments()) {
        answer({ {}, {}, QStringLiteral("The table does not allow editing attachments"), {} });
        return;
    }
    const qint64 featureId = feature->objectId();
    const QString base = QLatin1Char('/') + QString::number(featureId);
    // Shared by the callbacks of the successive requests, which collect what took effect in one
    // and the reasons for the rest in the other.
    auto outcome = std::make_shared<AttachmentEdit>();
    auto failures = std::make_shared<QStringList>();
    // A file still waiting to be sent is deleted from the store; the rest are the service's.
    QList<qint64> deletes, localDeletes, kept;
    // Files in the store are those not uploaded yet, so an id found among them is deleted locally.
    // The other requested ids go to the service.
    for (const auto &row : TerrikStore::attachments(database(), tableName(), featureId))
        kept.append(row.attachmentId);
    for (const qint64 id : requested)
        (kept.contains(id) ? localDeletes : deletes).append(id);
    if (!localDeletes.isEmpty()) {
        QString why;
        if (TerrikStore::editAttachments(database(), tableName(), featureId, {}, localDeletes, &why))
            outcome->deleted.append(localDeletes);
        else
            failures->append(QStringLiteral("The attachments %1 were not deleted: %2")
                                 .arg(sftIdList(localDeletes),
                                     why.isEmpty() ? QStringLiteral("The store cannot be written") : why));
    }
    // The outcome can hold both successes and an error. Several failures are joined into one text
    // with "; ", and an empty text means that nothing failed.
    const auto finish = [answer, outcome, failures]() {
        outcome->error = failures->join(QStringLiteral("; "));
        answer(*outcome);
    };
    QPointer<ServiceFeatureTableImpl> self(this);
    // Each step is held by the request under way only, so an aborted request frees the chain.
    auto add = std::make_shared<std::function<void(int)>>();
    const std::weak_ptr<std::function<void(int)>> weakAdd = add;
    *add = [self, featureId, adds, outcome, failures, finish, weakAdd](int index) {
        // Ends the chain after the last file or when the table is gone. The latter is noted as a
        // failure only if files were still to be sent.
        if (index >= adds.size() || !self) {
            if (index < adds.size())
                failures->append(QStringLiteral("The table is gone"));
            finish();
            return;
        }
        const auto next = weakAdd.lock();
        const QString name = adds.at(index).name;
        const TerrikStore::NewAttachment file = adds.at(index);
        self->uploadAttachment(featureId, file,
            [self, featureId, file, outcome, failures, next, index, name](
                const FeatureServiceJson::EditOutcome &result, const QString &why) {
                if (why.isEmpty()) {
                    // Files are reported by their position in adds, because the caller does not
                    // know the service's ids for them.
                    outcome->added.append(index);
                    if (self)
                        outcome->addedAttachments.append(self->serviceAttachment(
                            featureId, result.objectId, file.name, file.contentType, file.data.size()));
                } else
                    failures->append(
                        QStringLiteral("The attachment \"%1\" was not added: %2").arg(name, why));
                (*next)(index + 1);
            });
    };
    // Without deletions at the service the uploads start at once; otherwise they start from the
    // reply to the deletion request, so the two never overlap.
    if (deletes.isEmpty()) {
        (*add)(0);
        return;
    }
    ServiceRequest::Request request;
    request.post = true;
    request.form = editForm();
    request.form.append({ QStringLiteral("attachmentIds"), sftIdList(deletes, QStringLiteral(",")) });
    const QString listed = sftIdList(deletes);
    send(base + QStringLiteral("/deleteAttachments"), request,
        [deletes, listed, outcome, failures, add](const QByteArray &body, const QString &error) {
            QList<FeatureServiceJson::EditOutcome> results;
            QString why = error;
            if (why.isEmpty())
                FeatureServiceJson::readAttachmentEdits(body, "deleteAttachmentResults", &results, &why);
            // If the request itself failed, why is already set and the loop is skipped. One
            // message then covers the whole list.
            for (int i = 0; i < deletes.size() && why.isEmpty(); ++i) {
                // Matched by id; a result without one by its place.
                const qint64 id = deletes.at(i);
                const FeatureServiceJson::EditOutcome *result = nullptr;
                for (const auto &candidate : qAsConst(results)) {
                    // The service may answer in another order: for deletions of 4 and 9 with
                    // results for 9 and then 4, each still finds its own.
                    if (candidate.objectId == id)
                        result = &candidate;
                }
                // The place is trusted only when the result there carries no id, so a result that
                // names another attachment is not taken for this one.
                if (!result && i < results.size() && results.at(i).objectId < 0)
                    result = &results.at(i);
                if (result && result->success)
                    outcome->deleted.append(id);
                else
                    failures->append(QStringLiteral("The attachment %1 was not deleted: %2")
                                         .arg(id)
                                         .arg(!result ? QStringLiteral("The service gave no result for it")
                                                 : result->errorMessage.isEmpty()
                                                 ? QStringLiteral("The service refused it")
                                                 : result->errorMessage));
            }
            if (!why.isEmpty())
                failures->append(QStringLiteral("The attachments %1 were not deleted: %2").arg(listed, why));
            (*add)(0);
        });
}

// Sends one file as an upload to the feature and reports the service's result. An empty reason
// passed to done is the sign of success, and done receives a result object in either case.
void ServiceFeatureTableImpl::uploadAttachment(
    qint64 featureId, const TerrikStore::NewAttachment &file, const Uploaded &done)
{
    ServiceRequest::Request request;
    request.post = true;
    request.form = editForm();
    request.files.append({ QStringLiteral("attachment"), QString(), file.data, file.name, file.contentType });
    send(QLatin1Char('/') + QString::number(featureId) + QStringLiteral("/addAttachment"), request,
        [done](const QByteArray &body, const QString &error) {
            QList<FeatureServiceJson::EditOutcome> results;
            QString why = error;
            // A reply can be well formed and still refuse the file, or hold no result. Both are
            // turned into a reason here, with the service's message preferred when it has one.
            if (why.isEmpty()
                && FeatureServiceJson::readAttachmentEdits(body, "addAttachmentResult", &results, &why)
                && (results.isEmpty() || !results.first().success))
                why = results.isEmpty() || results.first().errorMessage.isEmpty()
                    ? QStringLiteral("The service refused it")
                    : results.first().errorMessage;
            // value(0) gives a default result when the list is empty, where first() would not be
            // allowed.
            done(results.value(0), why);
        });
}

// Lists the service's attachments, followed by the files still waiting in the store. For a feature
// the service does not know yet, the base class lists the stored ones alone. A failed request
// gives no list, not even the waiting files.
void ServiceFeatureTableImpl::listAttachments(TerrikFeatureImpl *feature, const AttachmentsAnswer &answer)
{
    if (!feature->isStored() || !database()
        || TerrikStore::editOf(database(), tableName(), feature->objectId())
            == EditOperation::EditOperationAdd) {
        TerrikFeatureTableImpl::listAttachments(feature, answer);
        return;
    }
    const qint64 featureId = feature->objectId();
    const QString base
        = QStringLiteral("/features/") + QString::number(featureId) + QStringLiteral("/attachments");
    // Files added before the service had the feature and not sent yet are listed after the service's.
    QList<std::shared_ptr<AttachmentImpl>> pending;
    // The callback writes to a local variable by reference, so this depends on the base class
    // answering before it returns. A base that answered later would write to a variable that no
    // longer exists.
    TerrikFeatureTableImpl::listAttachments(feature,
        [&pending](const QList<std::shared_ptr<AttachmentImpl>> &list, const QString &) { pending = list; });
    QPointer<ServiceFeatureTableImpl> self(this);
    send(base, nullptr, [self, featureId, answer, pending](const QByteArray &body, const QString &error) {
        QList<FeatureServiceJson::Attachment> read;
        QString why = error;
        if (why.isEmpty())
            FeatureServiceJson::readAttachments(body, &read, &why);
        if (!why.isEmpty() || !self) {
            answer({}, why.isEmpty() ? QStringLiteral("The table is gone") : why);
            return;
        }
        QList<std::shared_ptr<AttachmentImpl>> list;
        for (const auto &entry : qAsConst(read))
            list.append(
                self->serviceAttachment(featureId, entry.id, entry.name, entry.contentType, entry.size));
        answer(list + pending, QString());
    });
}

// Describes an attachment without loading its content. The function handed to AttachmentImpl
// requests the bytes when it is called, and answers with an error if the table has been destroyed
// by then.
std::shared_ptr<AttachmentImpl> ServiceFeatureTableImpl::serviceAttachment(
    qint64 featureId, qint64 attachmentId, const QString &name, const QString &contentType, qint64 size)
{
    const QString path = QStringLiteral("/features/") + QString::number(featureId)
        + QStringLiteral("/attachments/") + QString::number(attachmentId);
    QPointer<ServiceFeatureTableImpl> self(this);
    return std::make_shared<AttachmentImpl>(
        attachmentId, name, contentType, size, [self, path](QObject *, const AttachmentImpl::Answer &done) {
            if (!self) {
                done(QByteArray(), QStringLiteral("The table is gone"));
                return;
            }
            self->send(path, nullptr, done);
        });
}

// Returns the tables at the other end of one relationship, or of all of them when given null.
// Tables are created on first use, not yet loaded, and kept by layer id, so repeated calls return
// the same objects with their caches.
QList<std::shared_ptr<TerrikFeatureTableImpl>> ServiceFeatureTableImpl::knownRelatedTables(
    const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo)
{
    QList<std::shared_ptr<TerrikFeatureTableImpl>> tables;
    for (const auto &info : relationshipInfos()) {
        if (relationshipInfo && relationshipInfo->id() != info->id())
            continue;
        auto table = m_relatedTables.value(info->relatedTableId());
        if (!table) {
            // A layer of the same service, reached as this one is.
            table = std::make_shared<ServiceFeatureTableImpl>();
            // The link to this table is needed for a moment only: layerUrl uses it and the
            // relationship to work out the address. shared_from_this requires that this table is
            // itself held by a shared pointer.
            table->setTable(std::static_pointer_cast<ServiceFeatureTableImpl>(shared_from_this()));
            table->setRelationshipInfo(info);
            // Has to come while the link is set. Afterwards the explicit URL is the first source
            // layerUrl looks at, and the link is no longer needed.
            table->setUrl(table->layerUrl());
            table->setCredential(credential());
            table->setRequestConfiguration(requestConfiguration());
            // This table keeps the new one in m_relatedTables, so a lasting link back would let
            // the two keep each other alive.
            table->setTable(nullptr);
            m_relatedTables.insert(info->relatedTableId(), table);
        }
        // Two relationships may lead to the same layer, and that table is listed once.
        if (!tables.contains(table))
            tables.append(table);
    }
    return tables;
}

// Gives the related table once it is loaded, which may be before this returns if it already is. If
// loading fails, the answer is a null table with the reason.
void ServiceFeatureTableImpl::relatedTable(const std::shared_ptr<RelationshipInfoImpl> &relationshipInfo,
    const std::function<void(const std::shared_ptr<TerrikFeatureTableImpl> &, const QString &)> &answer)
{
    const auto tables = knownRelatedTables(relationshipInfo);
    if (tables.isEmpty()) {
        answer(nullptr, QStringLiteral("The table has no such relationship"));
        return;
    }
    const auto table = tables.constFirst();
    if (table->loadStatus() == LoadStatus::LoadStatusLoaded) {
        answer(table, QString());
        return;
    }
    // The slot removes itself after the first signal, so answer is called once even if the table
    // is loaded again later. Until then it also holds the table.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(table.get(), &LoadableImpl::doneLoading, this,
        [table, answer, connection](const std::shared_ptr<ErrorImpl> &error) {
            QObject::disconnect(*connection);
            answer(error ? nullptr : table, error ? error->message() : QString());
        });
    if (table->loadStatus() == LoadStatus::LoadStatusFailedToLoad)
        table->retryLoad();
    else
        table->load();
}

// Asks this layer's service for the features related to one feature and stores them in the related
// table, whose features they are.
void ServiceFeatureTableImpl::relatedFeatures(TerrikFeatureImpl *feature,
    const std::shared_ptr<RelationshipInfoImpl> &relationship,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters,
    const std::shared_ptr<TerrikFeatureTableImpl> &relatedTable, const FeaturesAnswer &answer)
{
    auto *service = dynamic_cast<ServiceFeatureTableImpl *>(relatedTable.get());
    if (!service) {
        answer({}, false, QStringLiteral("The related table is not a service feature table"));
        return;
    }
    QStringList outFields { QStringLiteral("*") };
    // The dynamic property is set by queryRelatedFeaturesWithFieldOptions. The names are worked
    // out by the related table, since its fields are the ones returned. Without the property all
    // fields are requested.
    if (parameters && parameters->property("qgv_fields").isValid())
        outFields = service->outFieldsFor(QueryFeatureFields(parameters->property("qgv_fields").toInt()));
    QJsonObject body { { QStringLiteral("objectId"), sftInteger(feature->objectId()) },
        { QStringLiteral("relationshipId"), sftInteger(relationship->id()) },
        { QStringLiteral("outFields"), QJsonArray::fromStringList(outFields) },
        { QStringLiteral("returnGeometry"), parameters ? parameters->isReturnGeometry() : true } };
    if (parameters && !parameters->whereClause().isEmpty())
        body.insert(QStringLiteral("where"), parameters->whereClause());
    if (parameters && parameters->maxFeatures() > 0)
        body.insert(QStringLiteral("maxFeatures"), parameters->maxFeatures());
    if (parameters && parameters->resultOffset() > 0)
        body.insert(QStringLiteral("resultOffset"), parameters->resultOffset());
    if (parameters)
        sftInsertOrder(&body, parameters->orderByFields());
    const bool whole = outFields.contains(QStringLiteral("*"));
    const qint64 relationshipId = relationship->id();
    // Held weakly, so a request under way does not keep the related table alive. The static cast
    // in the reply is valid because the dynamic cast above has already confirmed the type.
    const std::weak_ptr<TerrikFeatureTableImpl> weakRelated = relatedTable;
    send(QStringLiteral("/related"), &body,
        [weakRelated, relationshipId, whole, answer](const QByteArray &reply, const QString &error) {
            FeatureServiceJson::Related related;
            QString why = error;
            if (why.isEmpty())
                FeatureServiceJson::readRelated(reply, &related, &why);
            const auto table = std::static_pointer_cast<ServiceFeatureTableImpl>(weakRelated.lock());
            if (why.isEmpty() && !table)
                why = QStringLiteral("The related table is gone");
            QList<std::shared_ptr<FeatureImpl>> features;
            if (why.isEmpty()) {
                for (const auto &group : qAsConst(related.groups)) {
                    // The answer is grouped by relationship, and groups other than the one asked
                    // for are ignored.
                    if (group.relationshipId != relationshipId)
                        continue;
                    QList<std::shared_ptr<FeatureImpl>> more;
                    if (!table->ingest(group.features, whole, &more, &why))
                        break;
                    features += more;
                }
            }
            // If a later group fails, the features gathered from earlier ones are dropped from the
            // answer, so the caller gets a complete list or an error.
            answer(why.isEmpty() ? features : QList<std::shared_ptr<FeatureImpl>>(), false, why);
        });
}

// Uses the same request as relatedFeatures with "countOnly", so no related rows are transferred or
// stored and the related table is not needed.
void ServiceFeatureTableImpl::relatedCount(TerrikFeatureImpl *feature,
    const std::shared_ptr<RelationshipInfoImpl> &relationship,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters, const CountAnswer &answer)
{
    QJsonObject body { { QStringLiteral("objectId"), sftInteger(feature->objectId()) },
        { QStringLiteral("relationshipId"), sftInteger(relationship->id()) },
        { QStringLiteral("countOnly"), true } };
    if (parameters && !parameters->whereClause().isEmpty())
        body.insert(QStringLiteral("where"), parameters->whereClause());
    send(QStringLiteral("/related"), &body, [answer](const QByteArray &reply, const QString &error) {
        FeatureServiceJson::Related related;
        QString why = error;
        // An answer that reads well but is not marked as a count is turned into an error, for
        // otherwise its count would be taken at face value.
        if (why.isEmpty() && FeatureServiceJson::readRelated(reply, &related, &why) && !related.countOnly)
            why = QStringLiteral("The service's answer holds no count");
        answer(why.isEmpty() ? related.count : 0, why);
    });
}

std::shared_ptr<TaskWatcherImpl> ServiceFeatureTableImpl::queryRelatedFeaturesWithFieldOptions(
    const std::shared_ptr<TerrikFeatureImpl> &feature,
    const std::shared_ptr<RelatedQueryParametersImpl> &parameters, QueryFeatureFields fields)
{
    // The fields travel with the query's own copy of the parameters.
    auto asked = std::make_shared<RelatedQueryParametersImpl>();
    // Without parameters the copy keeps its defaults: no filter, geometries included, no limit.
    if (parameters) {
        asked->setWhereClause(parameters->whereClause());
        asked->setReturnGeometry(parameters->isReturnGeometry());
        asked->setMaxFeatures(parameters->maxFeatures());
        asked->setResultOffset(parameters->resultOffset());
        asked->setRelationshipInfo(parameters->relationshipInfo());
        asked->setOrderByFields(parameters->orderByFields());
    }
    // Set on the copy and not on the caller's object, where it would stay behind and restrict the
    // fields of later queries that reuse the parameters. relatedFeatures reads it back.
    asked->setProperty("qgv_fields", int(fields));
    return queryRelatedFeatures(feature, asked);
}

} // namespace QGVImpl
