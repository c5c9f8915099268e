/*
 * Exercises the attachment list model of a feature against a real store on disk, from the first
 * fetch through adding, updating, deleting and cancelling. A template store is written once, and a
 * test works on a copy of it, so edits do not reach other tests. The operations are asynchronous:
 * a call answers with a task id, status signals report progress, and the rows change only when a
 * later fetch resets the model. The tests therefore wait with the event loop running and then
 * compare the whole order of logged signals.
 */
#include "ModelChecks.h"

#include "AttachmentImpl.h"
#include "ErrorImpl.h"
#include "FeatureQueryResultImpl.h"
#include "FeatureServiceJson.h"
#include "LoadableImpl.h"
#include "QmlAttachment.h"
#include "QmlAttachmentListModel.h"
#include "QmlCancelable.h"
#include "QmlError.h"
#include "QueryParametersImpl.h"
#include "TerrikFeatureImpl.h"
#include "TerrikFeatureTableImpl.h"
#include "TerrikStore.h"
#include "TestHooks.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace QGVImpl;
using AttachmentTaskStatus = QmlEnums::TaskStatus;

namespace {

// "sites": an editable point layer with attachments; site 1 has "photo.png" (id 1) and "notes.txt" (id 2).
QString writeAttachmentStore(const QString &folder)
{
    // The description is turned into a layer from which the store's tables are made, so the column
    // names in the SQL below must match its fields, objectid and name.
    const QByteArray description = R"({"id": 0, "name": "sites", "geometryType": "point",
        "spatialReference": {"wkid": 4326}, "objectIdField": "objectid", "globalIdField": "",
        "displayField": "name", "hasAttachments": true, "capabilities": ["query", "create", "update", "delete"],
        "fields": [{"name": "objectid", "type": "OID", "editable": false, "nullable": false},
                   {"name": "name", "type": "Text", "editable": true, "nullable": true, "length": 40}]})";
    const QString path = folder + QStringLiteral("/sites.geodatabase");
    FeatureServiceJson::Layer layer;
    QString error;
    if (!FeatureServiceJson::readLayer(description, &layer, &error)
        || !TerrikStore::create(path, QStringLiteral("sites"), layer, &error)) {
        qWarning() << error;
        return QString();
    }
    // The rows go in through the sqlite3 command line program, which must be on the path of the
    // machine running the tests. An attachment row names the layer, the feature's id, the
    // attachment's id, name and content type, then the bytes: 'notes' is 5 bytes, the size a later
    // test expects.
    QProcess process;
    process.start(QStringLiteral("sqlite3"),
        { QStringLiteral("-batch"), path,
            QStringLiteral("INSERT INTO sites (objectid, name) VALUES (1, 'Mill'), (2, 'Barn');"
                           "INSERT INTO qgv_attachments VALUES ('sites', 1, 1, 'photo.png', 'image/png', "
                           "CAST('png bytes' AS BLOB)), ('sites', 1, 2, 'notes.txt', 'text/plain', "
                           "CAST('notes' AS BLOB));") });
    // False when the program could not start as well as when it ran over 30 seconds; the exit code
    // is only looked at once it has finished.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        qWarning() << process.readAllStandardError();
        return QString();
    }
    return path;
}

// The feature of that id, of a table the caller keeps.
std::shared_ptr<TerrikFeatureImpl> storedFeature(
    const std::shared_ptr<TerrikFeatureTableImpl> &table, qint64 id)
{
    // The spy is made before load(), so the signal cannot slip by between the call and the wait. A
    // table loaded already is not loaded again, as there would be no signal to wait for.
    if (table->loadStatus() != Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded) {
        QSignalSpy loaded(table.get(), &LoadableImpl::doneLoading);
        table->load();
        if (!loaded.wait(10000))
            return nullptr;
    }
    auto parameters = std::make_shared<QueryParametersImpl>();
    parameters->setObjectIds({ id });
    QSignalSpy done(table.get(), &FeatureTableImpl::queryFeaturesCompleted);
    table->queryFeatures(parameters);
    if (!done.wait(10000))
        return nullptr;
    // The second signal argument holds the result. A null result, or a feature of another class,
    // ends as a null pointer, which make() hands on as a missing model.
    const auto result = done.first().at(1).value<std::shared_ptr<FeatureQueryResultImpl>>();
    return result ? std::dynamic_pointer_cast<TerrikFeatureImpl>(result->iterator()->next()) : nullptr;
}

// The model's signals in order (its own connections first: count before the reset that tells it): "about",
// "count", "reset", "data 1 [261]", "error", "status <kind> <n>".
struct AttachmentModelLog
{
    // The slots keep a pointer to this log, so it must stay at one address while the model can
    // signal; Made holds it by unique_ptr for that. The model is the context object, so the
    // connections end with it.
    explicit AttachmentModelLog(QmlAttachmentListModel *model)
    {
        const auto note = [this](const QString &entry) { return [this, entry] { entries.append(entry); }; };
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, model, note("about"));
        QObject::connect(model, &QAbstractItemModel::modelReset, model, note("reset"));
        QObject::connect(model, &QmlAttachmentListModel::countChanged, model, note("count"));
        QObject::connect(model, &QmlAttachmentListModel::errorChanged, model, note("error"));
        QObject::connect(model, &QAbstractItemModel::dataChanged, model,
            [this](const QModelIndex &top, const QModelIndex &, const QVector<int> &roles) {
                // The roles are written as numbers joined by commas; a change without roles shows
                // as "data 1 []".
                QStringList names;
                for (int role : roles)
                    names << QString::number(role);
                entries << QStringLiteral("data %1 [%2]").arg(top.row()).arg(names.join(QLatin1Char(',')));
            });
        // The status is read when the signal arrives, not when the test looks, so "status add 1"
        // and "status add 2" stay distinct even if both come before the first check.
        const auto status = [this, model](const char *kind,
                                AttachmentTaskStatus (QmlAttachmentListModel::*read)() const) {
            return [this, model, kind, read] {
                entries << QStringLiteral("status %1 %2").arg(QLatin1String(kind)).arg(int((model->*read)()));
            };
        };
        QObject::connect(model, &QmlAttachmentListModel::addAttachmentStatusChanged, model,
            status("add", &QmlAttachmentListModel::addAttachmentStatus));
        QObject::connect(model, &QmlAttachmentListModel::deleteAttachmentStatusChanged, model,
            status("delete", &QmlAttachmentListModel::deleteAttachmentStatus));
        QObject::connect(model, &QmlAttachmentListModel::deleteAttachmentsStatusChanged, model,
            status("deletes", &QmlAttachmentListModel::deleteAttachmentsStatus));
        QObject::connect(model, &QmlAttachmentListModel::fetchAttachmentsStatusChanged, model,
            status("fetch", &QmlAttachmentListModel::fetchAttachmentsStatus));
        QObject::connect(model, &QmlAttachmentListModel::updateAttachmentStatusChanged, model,
            status("update", &QmlAttachmentListModel::updateAttachmentStatus));
    }

    // Empties the log as it answers, so that the next check sees only what came after this one.
    QStringList take() { return std::exchange(entries, {}); }

    QStringList entries;
};

// Names in row order joined by a space, so one comparison checks both content and order. It needs
// names without spaces, which the ones used here are.
QString attachmentNames(const QmlAttachmentListModel *model)
{
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row), QmlAttachmentListModel::NameRole).toString();
    return names.join(QLatin1Char(' '));
}

QString errorMessage(const QmlAttachmentListModel *model)
{
    // error() hands out a wrapper the caller must free. No error gives an empty string.
    std::unique_ptr<QmlError> error(model->error());
    return error ? error->message() : QString();
}

} // namespace

class tst_AttachmentListModel : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the template store. Tests copy it and never open it for editing.
    QString m_store;
    // Keeps the tables alive as long as the test object, since storedFeature() leaves that to its
    // caller. They are declared after m_dir and so are destroyed before the folder with their
    // files is removed.
    QList<std::shared_ptr<TerrikFeatureTableImpl>> m_tables;

    // Site 1 of a copy of the store of its own, the model over it with Qt's tester, and a log of its signals
    // from the model's making on.
    struct Made
    {
        // Owner and log are on the heap, so both keep their addresses when a Made is moved: the
        // model's parent and the log's slots stay valid.
        std::shared_ptr<TerrikFeatureImpl> feature;
        std::unique_ptr<QObject> owner = std::make_unique<QObject>();
        QmlAttachmentListModel *model = nullptr;
        std::unique_ptr<AttachmentModelLog> log;
    };

    // With wait, the first fetch has completed when this returns. Without it, the model is handed
    // over with that fetch still on its way. A failure at any step leaves model null, so callers
    // check it before anything else.
    Made make(bool wait = true)
    {
        Made made;
        const QString copy
            = m_dir.filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".geodatabase");
        if (!QFile::copy(m_store, copy))
            return made;
        // The random file name gives the table a store of its own, so a deletion in one test does
        // not change the rows of the next.
        m_tables.append(std::make_shared<TerrikFeatureTableImpl>(copy, QStringLiteral("sites")));
        made.feature = storedFeature(m_tables.last(), 1);
        if (!made.feature)
            return made;
        // The log must see what the constructor does: it is connected before, through a spy of the reset.
        QSignalSpy spy(made.feature.get(), &TerrikFeatureImpl::fetchAttachmentsCompleted);
        // The constructor starts a fetch, which begins a reset before the log is connected. That
        // is why newModelFetchesAtOnce() finds "count" and "reset" but no "about". The spy listens
        // to the feature and was connected earlier, so it can catch the completion.
        made.model = new QmlAttachmentListModel(made.feature, made.owner.get());
        ModelTesterLog::attach(made.model);
        made.log = std::make_unique<AttachmentModelLog>(made.model);
        if (wait && !spy.wait(10000))
            made.model = nullptr;
        return made;
    }

private slots:
    void initTestCase()
    {
        ModelTesterLog::install();
        // Spies store signal arguments as QVariants, which needs these types known to Qt's
        // meta-type system; storedFeature() reads its result back that way.
        qRegisterMetaType<std::shared_ptr<FeatureQueryResultImpl>>();
        qRegisterMetaType<QList<std::shared_ptr<AttachmentImpl>>>();
        QVERIFY(m_dir.isValid());
        m_store = writeAttachmentStore(m_dir.path());
        QVERIFY(!m_store.isEmpty());
    }

    void cleanup()
    {
        // A failed check in cancel() leaves the function before releaseCompletions(), so the hooks
        // are reset here and not at the end of that test.
        TestHooks::reset();
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void newModelFetchesAtOnce()
    {
        Made m = make(false);
        QVERIFY(m.model);
        QCOMPARE(m.model->count(), 0);
        // The fetch a model starts by itself does not pass through the in-progress status: it
        // reads as ready until the completion sets it to 2.
        QCOMPARE(m.model->fetchAttachmentsStatus(), AttachmentTaskStatus::TaskStatusReady);
        QTRY_COMPARE(m.model->count(), 2);
        QCOMPARE(m.log->take(), QStringList({ "count", "reset", "status fetch 2" }));
        QCOMPARE(attachmentNames(m.model), QStringLiteral("photo.png notes.txt"));
        QCOMPARE(m.model->roleNames(),
            (QHash<int, QByteArray>({ { 257, "name" }, { 258, "contentType" }, { 259, "dataFetched" },
                { 260, "size" }, { 261, "attachmentUrl" }, { 262, "attachmentId" } })));
        const QModelIndex notes = m.model->index(1);
        QCOMPARE(m.model->data(notes, 258), QVariant(QStringLiteral("text/plain")));
        QCOMPARE(m.model->data(notes, 259), QVariant(false));
        QCOMPARE(m.model->data(notes, 260), QVariant(qint64(5)));
        QCOMPARE(m.model->data(notes, 262), QVariant(qint64(2)));
        // 262 is the last role, so 263 has no value.
        QVERIFY(!m.model->data(notes, 263).isValid());

        // The URL comes with the data: the read asks for it, and the row tells when it is there.
        QCOMPARE(m.model->data(notes, 261), QVariant(QUrl()));
        QTRY_VERIFY(!m.model->data(notes, 261).toUrl().isEmpty());
        QCOMPARE(m.log->take(), QStringList({ "data 1 [261]" }));
        QCOMPARE(m.model->data(notes, 259), QVariant(true));

        // Unlike a row, a wrapper is made anew at each call and is left to the script engine. No
        // engine runs here, so the test frees them.
        std::unique_ptr<QmlAttachment> first(m.model->get(0));
        std::unique_ptr<QmlAttachment> again(m.model->get(0));
        QVERIFY(first && again && first.get() != again.get());
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        QVERIFY(!m.model->get(2));
    }

    void oneOperationOfAKindAtATime()
    {
        Made m = make();
        QVERIFY(m.model);
        m.log->take();
        const QString first = m.model->fetchAttachments();
        QVERIFY(first != QmlCancelable::invalidTaskId());
        // The refused call answers the invalid id and sets the error, but leaves the running fetch
        // alone.
        QCOMPARE(m.model->fetchAttachments(), QmlCancelable::invalidTaskId());
        QCOMPARE(errorMessage(m.model),
            QStringLiteral(
                "There is a fetchAttachments operation currently in progress.Please try again after "
                "the current operation completes."));
        QTRY_COMPARE(m.model->fetchAttachmentsStatus(), AttachmentTaskStatus::TaskStatusCompleted);
        // "error" stands between the start and the end of the fetch because the refused second
        // call came while the first was running. A fetch asked for directly does report status 1,
        // unlike an automatic one.
        QCOMPARE(m.log->take(),
            QStringList({ "about", "status fetch 1", "error", "count", "reset", "status fetch 2" }));
        // The id of a completed task no longer names anything to cancel.
        QVERIFY(!m.model->cancelTask(first));
    }

    // Each edit runs as its operation, and the list is fetched again after it.
    void edits()
    {
        Made m = make();
        QVERIFY(m.model);
        m.log->take();
        const QString file = m_dir.filePath(QStringLiteral("plan.txt"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("a plan");
        }
        // The completion of an add carries the new attachment, before any fetch lists it.
        QList<std::shared_ptr<AttachmentImpl>> added;
        connect(m.feature.get(), &TerrikFeatureImpl::addAttachmentCompleted, m.model,
            [&added](const QUuid &, const std::shared_ptr<AttachmentImpl> &attachment) {
                added.append(attachment);
            });
        QVERIFY(m.model->addAttachment(
                    QUrl::fromLocalFile(file), QStringLiteral("text/plain"), QStringLiteral("plan.txt"))
            != QmlCancelable::invalidTaskId());
        QCOMPARE(m.model->addAttachmentStatus(), AttachmentTaskStatus::TaskStatusInProgress);
        QTRY_COMPARE(m.model->count(), 3);
        // The add is reported complete before the reset of the automatic fetch begins, so at
        // "status add 2" the new row is not there yet. The test waits for the count, not for the
        // status.
        QCOMPARE(m.log->take(),
            QStringList({ "status add 1", "status add 2", "about", "count", "reset", "status fetch 2" }));
        QCOMPARE(attachmentNames(m.model), QStringLiteral("photo.png notes.txt plan.txt"));
        QCOMPARE(added.size(), 1);
        QVERIFY(added.first());
        QCOMPARE(added.first()->name(), QStringLiteral("plan.txt"));
        QCOMPARE(added.first()->contentType(), QStringLiteral("text/plain"));
        // "a plan" is 6 bytes.
        QCOMPARE(added.first()->size(), qint64(6));
        QCOMPARE(QVariant(added.first()->attachmentId()),
            m.model->data(m.model->index(2), QmlAttachmentListModel::AttachmentIdRole));
        QByteArray bytes;
        connect(added.first().get(), &AttachmentImpl::fetchDataCompleted, m.model,
            [&bytes](const QUuid &, const QByteArray &data) { bytes = data; });
        // The slot is connected before the call so the data cannot arrive unseen. Reading the
        // bytes back shows that the file's content was stored, not just its name.
        QVERIFY(added.first()->fetchData());
        QTRY_COMPARE(bytes, QByteArray("a plan"));

        // A file that is not there still starts the operation; the core reports the failure.
        QVERIFY(m.model->addAttachment(
                    QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing.txt"))), QString(), QString())
            != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(m.model->addAttachmentStatus(), AttachmentTaskStatus::TaskStatusCompleted);
        // The log was emptied after the first add, so this "reset" belongs to the fetch that
        // follows the failed one. The list is fetched again even then.
        QTRY_VERIFY(m.log->entries.contains(QStringLiteral("reset")));
        QCOMPARE(errorMessage(m.model), QStringLiteral("No file to attach was given"));
        QCOMPARE(m.model->count(), 3);
        QCOMPARE(added.size(), 2);
        // The completion still comes for a failed add, with a null attachment; a slot has to test
        // the pointer before using it.
        QVERIFY(!added.last());

        // Through a view: a new content type, an empty one refused.
        QVERIFY(!m.model->setData(m.model->index(1), QString(), QmlAttachmentListModel::ContentTypeRole));
        QVERIFY(!m.model->setData(m.model->index(1), 5, QmlAttachmentListModel::SizeRole));
        QVERIFY(m.model->setData(
            m.model->index(1), QStringLiteral("text/markdown"), QmlAttachmentListModel::ContentTypeRole));
        QTRY_COMPARE(m.model->updateAttachmentStatus(), AttachmentTaskStatus::TaskStatusCompleted);
        // The update moves the attachment to the end: notes.txt goes from row 1 to row 2 and
        // plan.txt takes its place. Row numbers kept from before an edit may therefore name
        // another attachment.
        QTRY_COMPARE(attachmentNames(m.model), QStringLiteral("photo.png plan.txt notes.txt"));
        QCOMPARE(m.model->data(m.model->index(2), QmlAttachmentListModel::ContentTypeRole),
            QVariant(QStringLiteral("text/markdown")));

        m.log->take();
        // There are rows 0 to 2. Row 2 exists, but the request reaches past the end, so it is
        // refused whole rather than deleting the part that fits.
        QCOMPARE(m.model->deleteAttachmentsWithIndex(2, 5), QmlCancelable::invalidTaskId());
        QCOMPARE(m.model->deleteAttachmentWithIndex(3), QmlCancelable::invalidTaskId());
        // Has the id, name, type and size of the stored photo.png but is another core object.
        // Matching values do not make it one of the model's attachments, so it must not be
        // deleted.
        QmlAttachment stranger(std::make_shared<AttachmentImpl>(1, QStringLiteral("photo.png"),
                                   QStringLiteral("image/png"), 9, AttachmentImpl::Source()),
            nullptr);
        QCOMPARE(m.model->deleteAttachment(&stranger), QmlCancelable::invalidTaskId());
        QCOMPARE(m.model->deleteAttachment(nullptr), QmlCancelable::invalidTaskId());
        QCOMPARE(m.log->take(), QStringList());
        // Row 1 is plan.txt since the update above.
        QVERIFY(m.model->deleteAttachmentsWithIndex(1) != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(attachmentNames(m.model), QStringLiteral("photo.png notes.txt"));
        // True means the deletion was started; the rows go when the fetch after it resets the
        // model, hence the wait.
        QVERIFY(m.model->removeRows(0, 2));
        QTRY_COMPARE(m.model->count(), 0);
        QCOMPARE(m.model->deleteAttachmentsStatus(), AttachmentTaskStatus::TaskStatusCompleted);
    }

    void withoutAutomaticFetch()
    {
        Made m = make();
        QVERIFY(m.model);
        QSignalSpy changed(m.model, &QmlAttachmentListModel::autofetchAttachmentsChanged);
        m.model->setAutofetchAttachments(false);
        // Setting the value it already has must not signal, so one change is counted for two
        // calls.
        m.model->setAutofetchAttachments(false);
        QCOMPARE(changed.count(), 1);
        m.log->take();
        QVERIFY(m.model->deleteAttachmentWithIndex(0) != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(m.model->deleteAttachmentStatus(), AttachmentTaskStatus::TaskStatusCompleted);
        // A fetch the completed delete started would be on its way, queued: deliver it before looking.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(m.log->take(), QStringList({ "status delete 1", "status delete 2" }));
        // The attachment is deleted, yet the model still shows two rows: without the automatic
        // fetch the list stays as last fetched.
        QCOMPARE(m.model->count(), 2);
        // With automatic fetching off, the call with true starts nothing, while the plain call
        // fetches and the count drops to 1.
        QCOMPARE(m.model->fetchAttachments(true), QmlCancelable::invalidTaskId());
        QVERIFY(m.model->fetchAttachments() != QmlCancelable::invalidTaskId());
        QTRY_COMPARE(m.model->count(), 1);
    }

    void cancel()
    {
        Made m = make();
        QVERIFY(m.model);
        m.log->take();
        // Holding the completions keeps both operations open long enough to cancel them. They are
        // of different kinds, so the running delete does not block the fetch.
        TestHooks::holdCompletions();
        const QString deleting = m.model->deleteAttachmentWithIndex(0);
        const QString fetching = m.model->fetchAttachments();
        QVERIFY(deleting != QmlCancelable::invalidTaskId());
        QVERIFY(m.model->cancelTask(deleting));
        QVERIFY(!m.model->cancelTask(deleting));
        QCOMPARE(m.model->deleteAttachmentStatus(), AttachmentTaskStatus::TaskStatusReady);
        // A cancelled fetch delivers no list: the reset it began ends with it.
        QVERIFY(m.model->cancelTask(fetching));
        // Each cancel returns its status to 0. The "about" of the fetch is matched by a "reset",
        // as Qt requires of a model: a view that saw only the first would wait for the second.
        QCOMPARE(m.log->take(),
            QStringList({ "status delete 1", "about", "status fetch 1", "status delete 0", "count", "reset",
                "status fetch 0" }));
        TestHooks::releaseCompletions();
        // The released completions are queued: deliver them before looking.
        QCoreApplication::sendPostedEvents();
        // Completions that arrive after the cancel must change neither a status nor the rows.
        QCOMPARE(m.log->take(), QStringList());
        QCOMPARE(m.model->count(), 2);
    }
};

QTEST_MAIN(tst_AttachmentListModel)
#include "tst_attachmentlistmodel.moc"
