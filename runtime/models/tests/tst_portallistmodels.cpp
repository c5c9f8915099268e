/*
 * Checks the QML list models over portal items, folders, groups, comments and privileges against
 * the core lists they wrap. Tests fill a core list, put a model over it that a local QObject owns,
 * then edit or signal through one side and compare rows, core elements and emitted signals.
 * ContentModel hides four model classes behind functions so that one test body serves them, while
 * the item models have tests of their own. Complaints of Qt's model tester are collected aside and
 * checked after each test function or data row, so the collector has to be installed before a
 * model is attached to it.
 */
#include "ModelChecks.h"

#include "ErrorImpl.h"
#include "HttpTestServer.h"
#include "PortalFolderImpl.h"
#include "PortalFolderListImpl.h"
#include "PortalGroupImpl.h"
#include "PortalGroupListImpl.h"
#include "PortalItemCommentImpl.h"
#include "PortalItemCommentListImpl.h"
#include "PortalItemImpl.h"
#include "PortalItemListImpl.h"
#include "PortalPrivilegeImpl.h"
#include "PortalPrivilegeListImpl.h"
#include "QmlEnvelope.h"
#include "QmlError.h"
#include "QmlImmutablePortalItemListModel.h"
#include "QmlPortalFolder.h"
#include "QmlPortalFolderListModel.h"
#include "QmlPortalGroup.h"
#include "QmlPortalGroupListModel.h"
#include "QmlPortalItem.h"
#include "QmlPortalItemComment.h"
#include "QmlPortalItemCommentListModel.h"
#include "QmlPortalItemListModel.h"
#include "QmlPortalPrivilege.h"
#include "QmlPortalPrivilegeListModel.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QQmlContext>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The title is all that is set, so tests tell rows apart by it. No QML wrapper is made here, which
// the later checks for a null outer() depend on.
std::shared_ptr<QGVImpl::PortalItemImpl> portalListItem(const QString &title)
{
    auto item = std::make_shared<QGVImpl::PortalItemImpl>();
    item->setTitle(title);
    return item;
}

// A list of items p0 .. p<n-1>.
std::shared_ptr<QGVImpl::PortalItemListImpl> portalItemList(int size)
{
    auto list = std::make_shared<QGVImpl::PortalItemListImpl>();
    for (int i = 0; i < size; ++i)
        list->append(portalListItem(QStringLiteral("p%1").arg(i)));
    return list;
}

// Reads through data() and not get(), because get() registers a wrapper with the element and would
// spoil the outer() checks that follow a call. An empty model gives an empty list, which is what
// the clear row expects.
QStringList portalTitles(QAbstractItemModel *model)
{
    QStringList titles;
    for (int row = 0; row < model->rowCount(); ++row)
        titles.append(model->data(model->index(row, 0), QmlPortalItemListModel::TitleRole).toString());
    return titles;
}

// Text that does not parse gives a null document and so an empty object: a typing error in a
// test's JSON shows up as an element without fields, not as a failure here.
QJsonObject portalJson(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

// One of the folder, group, comment and privilege models ("folder", "group", "comment", "privilege") over
// three elements, with Qt's model tester and a log of its signals.
struct ContentModel
{
    // The model is a child of owner, and the functions below hold it as a plain pointer, so they
    // may be called only while owner lives. The tests declare owner first for that reason: it is
    // then destroyed after this struct.
    ContentModel(const QString &kind, QObject *owner)
    {
        if (kind == QLatin1String("folder")) {
            auto list = std::make_shared<QGVImpl::PortalFolderListImpl>();
            // arg() replaces every %1 in the text, so i = 1 gives id f1 and title F1.
            for (int i = 0; i < 3; ++i)
                list->append(std::make_shared<QGVImpl::PortalFolderImpl>(
                    portalJson(QStringLiteral("{\"id\":\"f%1\",\"title\":\"F%1\"}").arg(i).toUtf8())));
            auto *folders = new QmlPortalFolderListModel(list, owner);
            model = folders;
            // The added and removed signals have a different name in each model class, so they are
            // handed to the log here. The three elements are already in the list by now and leave
            // no entry.
            log = std::make_unique<ModelLog>(folders, &QmlPortalFolderListModel::portalFolderAdded,
                &QmlPortalFolderListModel::portalFolderRemoved);
            get = [folders](int i) { return folders->get(i); };
            // The wrapper is a local that is gone when the function returns. The new row has to
            // live on through the shared core element alone.
            appendNew = [folders] {
                QmlPortalFolder folder(std::make_shared<QGVImpl::PortalFolderImpl>(), nullptr);
                folders->append(&folder);
            };
            // Looks up element 0 at the time of the call, not now. After an edit that removes the
            // first row it would answer for another element, so contentModels asks before it
            // edits.
            coreOuter = [list] { return list->at(0)->outer(); };
        } else if (kind == QLatin1String("group")) {
            auto list = std::make_shared<QGVImpl::PortalGroupListImpl>();
            for (int i = 0; i < 3; ++i)
                list->append(std::make_shared<QGVImpl::PortalGroupImpl>(
                    portalJson(QStringLiteral("{\"id\":\"g%1\",\"title\":\"G%1\"}").arg(i).toUtf8()),
                    nullptr));
            auto *groups = new QmlPortalGroupListModel(list, owner);
            model = groups;
            log = std::make_unique<ModelLog>(groups, &QmlPortalGroupListModel::portalGroupAdded,
                &QmlPortalGroupListModel::portalGroupRemoved);
            // For groups this answers one registered wrapper for repeated calls, while the other
            // three kinds make a new one each time; contentModels checks both cases.
            get = [groups](int i) { return groups->get(i); };
            appendNew = [groups] {
                QmlPortalGroup group(std::make_shared<QGVImpl::PortalGroupImpl>(), nullptr);
                groups->append(&group);
            };
            coreOuter = [list] { return list->at(0)->outer(); };
        } else if (kind == QLatin1String("comment")) {
            auto list = std::make_shared<QGVImpl::PortalItemCommentListImpl>();
            for (int i = 0; i < 3; ++i)
                list->append(std::make_shared<QGVImpl::PortalItemCommentImpl>(
                    portalJson(QStringLiteral("{\"id\":\"c%1\",\"comment\":\"C%1\"}").arg(i).toUtf8())));
            auto *comments = new QmlPortalItemCommentListModel(list, owner);
            model = comments;
            log = std::make_unique<ModelLog>(comments, &QmlPortalItemCommentListModel::portalItemCommentAdded,
                &QmlPortalItemCommentListModel::portalItemCommentRemoved);
            get = [comments](int i) { return comments->get(i); };
            appendNew = [comments] {
                QmlPortalItemComment comment(std::make_shared<QGVImpl::PortalItemCommentImpl>(), nullptr);
                comments->append(&comment);
            };
            coreOuter = [list] { return list->at(0)->outer(); };
        } else {
            // Any kind not named above ends here, so a misspelt kind in a data table runs against
            // the privilege model.
            auto list = std::make_shared<QGVImpl::PortalPrivilegeListImpl>();
            // The loop index is not used in the text: the three privileges hold equal values, and
            // tests of this kind can tell an edit by the count and the signals, not by what a row
            // contains.
            for (int i = 0; i < 3; ++i)
                list->append(std::make_shared<QGVImpl::PortalPrivilegeImpl>(
                    portalJson("{\"realm\":\"features\",\"role\":\"publisher\",\"typeName\":\"t\"}")));
            auto *privileges = new QmlPortalPrivilegeListModel(list, owner);
            model = privileges;
            log = std::make_unique<ModelLog>(privileges, &QmlPortalPrivilegeListModel::portalPrivilegeAdded,
                &QmlPortalPrivilegeListModel::portalPrivilegeRemoved);
            get = [privileges](int i) { return privileges->get(i); };
            appendNew = [privileges] {
                QmlPortalPrivilege privilege(std::make_shared<QGVImpl::PortalPrivilegeImpl>(), nullptr);
                privileges->append(&privilege);
            };
            coreOuter = [list] { return list->at(0)->outer(); };
        }
        // Comes after the branches because model is null until one of them has set it. From here
        // on the edits of a test are watched by the model tester.
        ModelTesterLog::attach(model);
    }

    // Not owned: the owner passed to the constructor deletes it.
    QmlListModel *model = nullptr;
    // Held by pointer because it can be built only once the branch has chosen the model class and
    // its signals.
    std::unique_ptr<ModelLog> log;
    // Typed as QObject so that one test can hold the wrappers of all four models. The caller takes
    // care of deleting what it gets.
    std::function<QObject *(int)> get;
    std::function<void()> appendNew;
    // The wrapper registered with core element 0, or null when there is none.
    std::function<QObject *()> coreOuter;
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot without that ending runs once for each of its rows.
class tst_PortalListModels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the collector is in place before any model
    // is attached.
    void initTestCase() { ModelTesterLog::install(); }

    // Runs after each test function and each data row, when the locals of the test are gone.
    // Complaints raised while a model was being destroyed are therefore counted too, and a
    // complaint fails the row that caused it even if its own comparisons passed.
    void cleanup()
    {
        const QStringList complaints = ModelTesterLog::take();
        QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    }

    void itemRoles()
    {
        QObject owner;
        const auto list = portalItemList(3);
        auto *model = new QmlPortalItemListModel(list, &owner);
        ModelTesterLog::attach(model);

        // Role numbers start one above Qt::UserRole, which is 256: 28 roles fill 257 to 284, and
        // thumbnailUrl at 284 is the last. The samples in between catch a role that was put in or
        // taken out and shifted those behind it.
        const auto roles = model->roleNames();
        QCOMPARE(roles.size(), 28);
        QCOMPARE(roles.value(257), QByteArray("url"));
        QCOMPARE(roles.value(270), QByteArray("size"));
        QCOMPARE(roles.value(276), QByteArray("extent"));
        QCOMPARE(roles.value(284), QByteArray("thumbnailUrl"));
        QCOMPARE(portalTitles(model), QStringList({ "p0", "p1", "p2" }));

        // A row read without a registered wrapper leaves none behind.
        QVERIFY(!list->at(1)->outer());
        // 9999 lies outside 257 to 284, and an unknown role has to give an invalid QVariant.
        QVERIFY(!model->data(model->index(1), 9999).isValid());

        // No extent is a null envelope, not an invalid value; each read is a new wrapper.
        const QVariant none = model->data(model->index(0), QmlPortalItemListModel::ExtentRole);
        QVERIFY(none.isValid());
        QCOMPARE(none.value<QmlEnvelope *>(), nullptr);
        QVERIFY(!list->at(0)->outer());

        // The first get makes a wrapper and registers it with the core element, so the second get
        // finds the same object again.
        QmlPortalItem *first = model->get(0);
        QCOMPARE(model->get(0), first);
        QCOMPARE(list->at(0)->outer(), first);
        // setData writes nothing: rows change through setProperty.
        QVERIFY(!model->setData(model->index(0), QStringLiteral("x"), QmlPortalItemListModel::TitleRole));
        QCOMPARE(first->title(), QStringLiteral("p0"));
        // The element outlives its wrapper because the list shares it. Deleting the wrapper has to
        // clear outer(), or the element would keep a pointer to a dead object and the next get
        // would hand it out.
        delete first;
        QVERIFY(!list->at(0)->outer());
    }

    // An edit is a word followed by its numbers, applied to p0 to p4. In the log, "+rows" and
    // "-rows" give the range of rows, "added" and "removed" the index from the model's own
    // signals, and "count" a change of the count. An empty log means that the edit was refused and
    // nothing was signalled.
    void itemEdits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("insert at count appends")
            << "insert 5" << QStringList({ "p0", "p1", "p2", "p3", "p4", "x" })
            << QStringList({ "+rows 5..5", "count", "added 5" });
        QTest::newRow("insert past count")
            << "insert 6" << QStringList({ "p0", "p1", "p2", "p3", "p4" }) << QStringList();
        QTest::newRow("insert before the list")
            << "insert -1" << QStringList({ "p0", "p1", "p2", "p3", "p4" }) << QStringList();
        // Both elements are reported at index 1: once p1 is out, p2 has moved up into its place.
        // These reports come before the rows are announced as removed.
        QTest::newRow("remove two") << "remove 1 2" << QStringList({ "p0", "p3", "p4" })
                                    << QStringList({ "removed 1", "removed 1", "-rows 1..2", "count" });
        // Rows 4 and 5 are asked for but 4 is the last, so the whole call is refused and p4 stays
        // as well.
        QTest::newRow("remove past the end")
            << "remove 4 2" << QStringList({ "p0", "p1", "p2", "p3", "p4" }) << QStringList();
        // Qt names the destination as the row to insert before, counted before the move. Going
        // down from 0 to 3 thus says "before 4", while going up to 0 says "before 0".
        QTest::newRow("move down") << "move 0 3" << QStringList({ "p1", "p2", "p3", "p0", "p4" })
                                   << QStringList({ "move 0..0 before 4" });
        QTest::newRow("move up") << "move 3 0" << QStringList({ "p3", "p0", "p1", "p2", "p4" })
                                 << QStringList({ "move 3..3 before 0" });
        // Qt refuses a move onto itself: an empty reset.
        QTest::newRow("move onto itself")
            << "move 2 2" << QStringList({ "p0", "p1", "p2", "p3", "p4" }) << QStringList({ "reset" });
        // Index 5 equals the count. It is a valid place to insert but not a valid target for a
        // move.
        QTest::newRow("move out of the list")
            << "move 0 5" << QStringList({ "p0", "p1", "p2", "p3", "p4" }) << QStringList();
        // The reset comes first, then the elements are reported from the last to the first, each
        // with its own count signal: five elements give indexes 4 down to 0.
        QTest::newRow("clear") << "clear" << QStringList()
                               << QStringList({ "reset", "removed 4", "count", "removed 3", "count",
                                      "removed 2", "count", "removed 1", "count", "removed 0", "count" });
        // Takes the same rows as "remove 1 2", but for items removeRows sends no removed signal
        // for the elements.
        QTest::newRow("removeRows") << "removeRows 1 2" << QStringList({ "p0", "p3", "p4" })
                                    << QStringList({ "-rows 1..2", "count" });
    }

    void itemEdits()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, log);
        QObject owner;
        const auto list = portalItemList(5);
        auto *model = new QmlPortalItemListModel(list, &owner);
        ModelTesterLog::attach(model);
        ModelLog modelSignals(
            model, &QmlPortalItemListModel::portalItemAdded, &QmlPortalItemListModel::portalItemRemoved);
        // Declared after owner, so the wrapper is destroyed before the model. The core item stays
        // in the list through its shared pointer.
        QmlPortalItem added(portalListItem(QStringLiteral("x")), nullptr);
        const QStringList words = edit.split(QLatin1Char(' '));
        // value() gives an empty string past the end, which toInt() turns into 0, so an edit with
        // fewer numbers needs no case of its own. In "remove 1 2", number(1) is 1 and number(2) is
        // 2; word 0 is the name of the edit.
        const auto number = [&](int i) { return words.value(i).toInt(); };
        if (words.at(0) == QLatin1String("insert"))
            model->insert(number(1), &added);
        else if (words.at(0) == QLatin1String("remove"))
            model->remove(number(1), number(2));
        else if (words.at(0) == QLatin1String("removeRows"))
            QCOMPARE(model->removeRows(number(1), number(2)), true);
        else if (words.at(0) == QLatin1String("move"))
            model->move(number(1), number(2));
        else
            model->clear();
        QCOMPARE(modelSignals.take(), log);
        QCOMPARE(portalTitles(model), titles);
        // The edit has to reach the core list and not just the model's view of it.
        QCOMPARE(list->size(), titles.size());
        // An empty expected log marks a refused insert, after which the wrapper belongs to no row.
        // The accepted one was at the count, so it is looked for in the last row.
        if (words.at(0) == QLatin1String("insert") && !log.isEmpty()) {
            // The appended wrapper is the element's own: get answers it, and contains knows it.
            QCOMPARE(model->get(model->count() - 1), &added);
            QVERIFY(model->contains(&added));
        }
    }

    // One element may stand in the list twice: one row plus two appends makes three, and rows 1
    // and 2 answer the same wrapper. A wrapper whose element was not added, and null, are not
    // contained.
    void itemDoubleAppend()
    {
        QObject owner;
        auto *model = new QmlPortalItemListModel(portalItemList(1), &owner);
        QmlPortalItem item(portalListItem(QStringLiteral("twice")), nullptr);
        model->append(&item);
        model->append(&item);
        QCOMPARE(model->count(), 3);
        QCOMPARE(model->get(1), &item);
        QCOMPARE(model->get(2), &item);
        QVERIFY(model->contains(&item));
        QmlPortalItem other(portalListItem(QStringLiteral("other")), nullptr);
        QVERIFY(!model->contains(&other));
        QVERIFY(!model->contains(nullptr));
    }

    void itemSetProperty()
    {
        QObject owner;
        const auto list = portalItemList(2);
        auto *model = new QmlPortalItemListModel(list, &owner);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        // Row 1 already has the title p1. Writing an equal value must not be signalled, or
        // bindings would run again for nothing.
        model->setProperty(1, QStringLiteral("title"), QStringLiteral("p1"));
        QCOMPARE(changed.count(), 0);
        model->setProperty(1, QStringLiteral("title"), QStringLiteral("renamed"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        // Argument 2 of dataChanged is the list of roles. Empty, it tells views that any role of
        // the row may have changed.
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>());
        // Written into the core item through a wrapper made for the call, which is gone again.
        QCOMPARE(list->at(1)->title(), QStringLiteral("renamed"));
        QVERIFY(!list->at(1)->outer());
        // Two rows end at index 1, so a write to row 2 is ignored and the signal count stays where
        // it was.
        model->setProperty(2, QStringLiteral("title"), QStringLiteral("none"));
        QCOMPARE(changed.count(), 1);
    }

    void itemCoreSignals()
    {
        QObject owner;
        const auto list = portalItemList(4);
        auto *model = new QmlPortalItemListModel(list, &owner);
        ModelTesterLog::attach(model);
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        // The change is made on the core item, behind the model's back. The model has to find the
        // row and name the one role that changed.
        list->at(3)->setThumbnailUrl(QUrl(QStringLiteral("file:///thumb.png")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 3);
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(),
            QVector<int>({ QmlPortalItemListModel::ThumbnailUrlRole }));
        QCOMPARE(model->data(model->index(3), QmlPortalItemListModel::ThumbnailUrlRole).toUrl(),
            QUrl(QStringLiteral("file:///thumb.png")));

        // After a move the row that holds the item now is the one reported.
        model->move(3, 0);
        // Drops what was recorded so far, so that the count of 1 below belongs to the next edit
        // alone. The item at 0 is the one edited before at row 3, so a row number remembered from
        // then would be wrong now.
        changed.clear();
        list->at(0)->setThumbnailUrl(QUrl(QStringLiteral("file:///other.png")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);

        auto error = std::make_shared<QGVImpl::ErrorImpl>(QStringLiteral("list failed"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString());
        QSignalSpy errors(model, &QmlListModel::errorChanged);
        // The same error object is sent twice and has to be signalled twice: a repeated failure is
        // not swallowed because it equals the last one.
        emit list->errorOccurred(error);
        emit list->errorOccurred(error);
        QCOMPARE(errors.count(), 2);
        // error() gives a wrapper that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<QmlError> read(model->error());
        QVERIFY(read);
        QCOMPARE(read->message(), QStringLiteral("list failed"));
    }

    // An item that loads from a portal reports all of its row again, in the plain and the read-only model.
    void itemLoadsFromPortal()
    {
        HttpTestServer server(QString(), QString(),
            TestPaths::sourceDir() + QStringLiteral("/runtime/portal/tests/data/portal"));
        QVERIFY(server.start());
        const QUrl portal = server.url(QStringLiteral("/portal"), QStringLiteral("main"));
        auto item = std::make_shared<QGVImpl::PortalItemImpl>();
        // The item has nothing but this address to load from; title and size are unknown until the
        // server answers.
        item->setUrl(QUrl(portal.toString() + QStringLiteral("/home/item.html?id=i1")));
        auto list = std::make_shared<QGVImpl::PortalItemListImpl>();
        // A plain item takes row 0, so the loading one is in row 1 and a model that just reported
        // the first row would fail.
        list->append(portalListItem(QStringLiteral("before")));
        list->append(item);

        QObject owner;
        // Starts without a list and has to cope with that: no rows, and get answers null.
        // updatePortalItems then brings the list in with a single reset and a single count signal.
        auto *readOnly = new QmlImmutablePortalItemListModel(&owner);
        ModelTesterLog::attach(readOnly);
        QSignalSpy resets(readOnly, &QAbstractItemModel::modelReset);
        QSignalSpy counts(readOnly, &QmlListModel::countChanged);
        QCOMPARE(readOnly->count(), 0);
        QVERIFY(!readOnly->get(0));
        readOnly->updatePortalItems(list);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(counts.count(), 1);
        QCOMPARE(readOnly->count(), 2);
        QCOMPARE(readOnly->roleNames().size(), 28);
        QVERIFY(
            !readOnly->setData(readOnly->index(0), QStringLiteral("x"), QmlPortalItemListModel::TitleRole));
        QVERIFY(!readOnly->removeRows(0, 1));

        // Set up before load(), as the answer arrives later through the event loop. The timed
        // comparison below keeps that loop running for up to 20 seconds.
        QSignalSpy changed(readOnly, &QAbstractItemModel::dataChanged);
        item->load();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 20000);
        QCOMPARE(item->loadStatus(), Qelvo::TerrikRuntime::LoadStatus::LoadStatusLoaded);
        const QModelIndex row = changed.at(0).at(0).toModelIndex();
        // The index has to belong to the read-only model itself, since a view connected to it
        // cannot use an index of some other model.
        QCOMPARE(row.model(), readOnly);
        QCOMPARE(row.row(), 1);
        QCOMPARE(changed.at(0).at(2).value<QVector<int>>(), QVector<int>());
        QCOMPARE(readOnly->data(readOnly->index(1), QmlPortalItemListModel::TitleRole).toString(),
            QStringLiteral("Rivers"));
        QCOMPARE(readOnly->data(readOnly->index(1), QmlPortalItemListModel::SizeRole).toString(),
            QStringLiteral("1234567"));
        QmlPortalItem *wrapper = readOnly->get(1);
        QCOMPARE(readOnly->get(1), wrapper);
        QVERIFY(readOnly->contains(wrapper));

        QSignalSpy errors(readOnly, &QmlListModel::errorChanged);
        emit list->errorOccurred(std::make_shared<QGVImpl::ErrorImpl>(QStringLiteral("bad list"),
            Qelvo::TerrikRuntime::ExtendedErrorType::ExtendedErrorTypeNone, QString()));
        QCOMPARE(errors.count(), 1);
        std::unique_ptr<QmlError> error(readOnly->error());
        QCOMPARE(error->message(), QStringLiteral("bad list"));
    }

    // Each callback notes title, index, whether the third argument is the model and whether the
    // item is the wrapper get answers, so row 0 gives "p0:0:true:true". Returning false does not
    // end forEach. Throwing does: the second loop notes x0, throws at index 1, skips index 2 and
    // gets the error back as its result.
    void itemScript()
    {
        auto engine = TestQml::newEngine();
        QObject owner;
        auto *model = new QmlPortalItemListModel(portalItemList(3), &owner);
        engine->rootContext()->setContextProperty(QStringLiteral("portalItems"), model);
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.0 as Terrik\nQtObject {\n"
            "  function run() {\n"
            "    var seen = [];\n"
            "    var result = portalItems.forEach(function(item, i, m) {\n"
            "      seen.push(item.title + ':' + i + ':' + (m === portalItems) + ':' + (item === "
            "portalItems.get(i)));\n"
            "      return false;\n"
            "    });\n"
            "    var stop = portalItems.forEach(function(item, i) { if (i === 1) throw new Error('stop'); "
            "seen.push('x' + i); });\n"
            "    return seen.join(',') + '|' + (result === undefined ? true : result) + '|' + stop.message;\n"
            "  }\n"
            "}\n"));
        QVERIFY(object);
        QVariant result;
        // Functions written in QML return a QVariant to C++, so the return argument must have that
        // type for the call to match.
        QMetaObject::invokeMethod(object.get(), "run", Q_RETURN_ARG(QVariant, result));
        QCOMPARE(
            result.toString(), QStringLiteral("p0:0:true:true,p1:1:true:true,p2:2:true:true,x0|true|stop"));
    }

    // The order of the names matters, as name i is compared with role 257 + i. For folders, title
    // is third and so has role 259; the 17 group roles end at 273.
    void contentModels_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("roles");
        QTest::newRow("folders") << "folder" << QStringList({ "created", "folderId", "title" });
        QTest::newRow("groups") << "group"
                                << QStringList({ "access", "admins", "created", "groupDescription", "groupId",
                                       "invitationOnly", "modified", "owner", "phone", "snippet", "sortField",
                                       "sortOrder", "tags", "thumbnailUrl", "title", "users", "viewOnly" });
        QTest::newRow("comments") << "comment" << QStringList({ "comment", "commentId", "created", "owner" });
        QTest::newRow("privileges") << "privilege"
                                    << QStringList({ "portalPrivilegeRealm", "portalPrivilegeRole",
                                           "portalPrivilegeType", "typeName" });
    }

    // The four models share one shape: roles from 257, get, the edits, and no writable role.
    void contentModels()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, roles);
        QObject owner;
        ContentModel content(kind, &owner);
        QmlListModel *model = content.model;
        const auto &get = content.get;
        const auto &appendNew = content.appendNew;
        const auto &coreOuter = content.coreOuter;

        const auto names = model->roleNames();
        QCOMPARE(names.size(), roles.size());
        for (int i = 0; i < roles.size(); ++i)
            QCOMPARE(names.value(257 + i), roles.at(i).toUtf8());

        // Every role reads the element property of the same meaning.
        for (int i = 0; i < roles.size(); ++i)
            QVERIFY2(model->data(model->index(0), 257 + i).isValid(), qPrintable(roles.at(i)));
        // All roles of row 0 have been read by now, and none of those reads may leave a wrapper
        // registered with the element.
        QVERIFY(!coreOuter());
        QVERIFY(!model->setData(model->index(0), QStringLiteral("x"), 257));

        // The group wrapper is shared, so the second pointer is only compared: a second unique_ptr
        // would delete it twice. The other kinds give a new object per call, and each one needs
        // its own owner.
        std::unique_ptr<QObject> first(get(0));
        if (kind == QLatin1String("group")) {
            QCOMPARE(get(0), first.get());
            QCOMPARE(coreOuter(), first.get());
        } else {
            std::unique_ptr<QObject> second(get(0));
            QVERIFY(second.get() != first.get());
        }
        // Three elements have indexes 0 to 2; the first index on either side of them gives null.
        QVERIFY(!get(3));
        QVERIFY(!get(-1));

        QSignalSpy counts(model, &QmlListModel::countChanged);
        appendNew();
        QCOMPARE(model->count(), 4);
        QCOMPARE(counts.count(), 1);
        // Four rows less two leaves rows 0 and 1. The next call asks for rows 1 and 2, and is
        // refused as a whole, not cut down to row 1.
        QVERIFY(model->removeRows(0, 2));
        QCOMPARE(model->count(), 2);
        QVERIFY(!model->removeRows(1, 2));
    }

    void contentEdits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("log");
        // Each kind gets the same four edits, giving sixteen rows with names such as "folder
        // append". The expected logs start from the three elements that ContentModel puts in.
        for (const char *kind : { "folder", "group", "comment", "privilege" }) {
            const bool privilege = qstrcmp(kind, "privilege") == 0;
            QTest::addRow("%s append", kind)
                << kind << "append" << QStringList({ "+rows 3..3", "count", "added 3" });
            QTest::addRow("%s remove", kind)
                << kind << "remove" << QStringList({ "removed 0", "removed 0", "-rows 0..1", "count" });
            QTest::addRow("%s clear", kind)
                << kind << "clear"
                << QStringList({ "reset", "removed 2", "count", "removed 1", "count", "removed 0", "count" });
            // Only the privilege model tells the elements removeRows takes.
            QTest::addRow("%s removeRows", kind)
                << kind << "removeRows"
                << (privilege ? QStringList({ "removed 0", "removed 0", "-rows 0..1", "count" })
                              : QStringList({ "-rows 0..1", "count" }));
        }
    }

    // The four models signal their own edits in the order of a plain sequence.
    void contentEdits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, edit);
        QFETCH(QStringList, log);
        QObject owner;
        ContentModel content(kind, &owner);
        QmlListModel *model = content.model;
        // Starting from three rows, append makes 4, clear leaves 0, and both ways of removing two
        // leave 1.
        const int rows = edit == QLatin1String("append") ? 4 : edit == QLatin1String("clear") ? 0 : 1;
        // remove and clear are called by name through the meta object, so they must stay
        // invokable, remove with two ints. For clear the arguments are left empty, because
        // invokeMethod looks for a method that matches the arguments given and returns false when
        // it finds none.
        if (edit == QLatin1String("append"))
            content.appendNew();
        else if (edit == QLatin1String("removeRows"))
            QVERIFY(model->removeRows(0, 2));
        else
            QVERIFY(QMetaObject::invokeMethod(model, edit.toLatin1(),
                edit == QLatin1String("clear") ? QGenericArgument() : Q_ARG(int, 0),
                edit == QLatin1String("clear") ? QGenericArgument() : Q_ARG(int, 2)));
        QCOMPARE(content.log->take(), log);
        QCOMPARE(model->count(), rows);
    }

    void privilegeValues()
    {
        auto list = std::make_shared<QGVImpl::PortalPrivilegeListImpl>();
        list->append(std::make_shared<QGVImpl::PortalPrivilegeImpl>(
            portalJson("{\"realm\":\"features\",\"role\":\"publisher\",\"typeName\":\"t\"}")));
        QObject owner;
        auto *model = new QmlPortalPrivilegeListModel(list, &owner);
        // The words in the JSON are turned into enum values, and the model hands them out as plain
        // ints: "publisher" is read back as the publisher role and "features" as the features
        // realm.
        QCOMPARE(model->data(model->index(0), QmlPortalPrivilegeListModel::RoleRole),
            QVariant(int(Qelvo::TerrikRuntime::PortalPrivilegeRole::PortalPrivilegeRolePublisher)));
        QCOMPARE(model->data(model->index(0), QmlPortalPrivilegeListModel::RealmRole),
            QVariant(int(Qelvo::TerrikRuntime::PortalPrivilegeRealm::PortalPrivilegeRealmFeatures)));
    }
};

// Supplies main() with an application object, which the event loop of the loading test needs. The
// moc include below is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_PortalListModels)
#include "tst_portallistmodels.moc"
