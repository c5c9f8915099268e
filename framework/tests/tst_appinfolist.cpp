/*
 * Drives an AppInfoList against app folders written to a temporary home and portal items served
 * over HTTP, then compares titles, signals and recorded requests. Each test starts with a new
 * fixture, engine and portal from init(), adds its apps and items, and builds the list through QML
 * with createList(). Local entries can be read as soon as refresh() returns, while portal results
 * arrive through the event loop, so those tests wait on a refreshComplete spy. The spies have to
 * exist before the call that starts a search.
 */
#include "AppFilter.h"
#include "AppInfo.h"
#include "AppInfoList.h"
#include "CorvalaError.h"
#include "LogCapture.h"
#include "PortalFixture.h"
#include "TestEngine.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QNetworkProxyFactory>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

namespace {

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
QStringList titles(const QList<AppInfo *> &apps)
{
    QStringList result;
    for (const AppInfo *app : apps)
        result.append(app->title());
    return result;
}

} // namespace

// The app list over app folders in a home of its own and a portal served by the local peer.
class TestAppInfoList : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PortalFixture> m_fixture;
    std::unique_ptr<QQmlEngine> m_engine;
    // Owns the root object of the test's QML. It has to be destroyed before the engine that
    // created it, which cleanup() ensures.
    std::unique_ptr<QObject> m_object;
    // Not deleted by this class. Assigned anew by init(), so use it only between init() and
    // cleanup().
    QObject *m_portal = nullptr;

    // The text in members is pasted between the braces of the QML object, so "signinRequired:
    // false" sets a property at creation. A second call in the same test destroys the first list,
    // since m_object owns the result. Returns null after logging the errors if the QML doesn't
    // compile.
    AppInfoList *createList(const QString &members = QString())
    {
        QQmlComponent component(m_engine.get());
        component.setData(("import Terrik.Corvala 1.0\nAppInfoList {\n" + members + "\n}").toUtf8(), QUrl());
        m_object.reset(component.create());
        if (!m_object)
            qWarning() << component.errors();
        return qobject_cast<AppInfoList *>(m_object.get());
    }

    // The maps are written to two files: itemInfo, with title, tags and owner, to iteminfo.json,
    // and appInfo, with the type, to appinfo.json. Leaving out appInfo still writes an empty JSON
    // object, so both files exist.
    void addLocalApp(const QString &folder, const QVariantMap &itemInfo, const QVariantMap &appInfo = {})
    {
        const QString path = m_fixture->pallora(QStringLiteral("Apps/") + folder);
        TestFiles::writeFile(path + QStringLiteral("/appinfo.json"),
            QJsonDocument(QJsonObject::fromVariantMap(appInfo)).toJson());
        TestFiles::writeFile(path + QStringLiteral("/iteminfo.json"),
            QJsonDocument(QJsonObject::fromVariantMap(itemInfo)).toJson());
    }

    // Item i gets a three-digit id and a modified value one higher than the item before, so date
    // order equals index order. Only even items have a thumbnail: 4 becomes I004 with
    // thumbnail/t4.png, while I005 has none.
    void addPortalItems(int count)
    {
        for (int i = 0; i < count; ++i) {
            QVariantMap item { { "id", QStringLiteral("I%1").arg(i, 3, 10, QLatin1Char('0')) },
                { "title", QStringLiteral("Item %1").arg(i) }, { "type", "Native Application" },
                { "modified", qint64(1600000000000) + i } };
            if (i % 2 == 0)
                item.insert("thumbnail", QStringLiteral("thumbnail/t%1.png").arg(i));
            m_fixture->addItem(item);
        }
    }

    // Picks the search requests out of everything the server recorded, in recorded order, so other
    // portal traffic doesn't disturb the counts.
    QList<QJsonObject> searches()
    {
        QList<QJsonObject> found;
        for (const QJsonObject &record : m_fixture->server().records()) {
            if (record.value("path").toString().endsWith(QLatin1String("/sharing/rest/search")))
                found.append(record);
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_appinfolist"));
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        // The error signal carries this pointer type, and QSignalSpy can only store arguments
        // whose type is known to the meta-object system.
        qRegisterMetaType<CorvalaError *>();
    }

    // Runs before each test function and each data row. If a check fails here, Qt Test skips the
    // test itself.
    void init()
    {
        m_fixture = std::make_unique<PortalFixture>();
        QVERIFY(m_fixture->start());
        m_engine = std::make_unique<QQmlEngine>();
        TestEngine::searchResourceImportsLast(m_engine.get());
        m_portal = m_fixture->createPortal(m_engine.get());
        QVERIFY(m_portal);
    }

    // The order matters: the QML object goes before its engine, and the engine before the fixture
    // that the portal was made from.
    void cleanup()
    {
        m_object.reset();
        m_engine.reset();
        m_fixture.reset();
    }

    void localAppsSortedAndHidden()
    {
        addLocalApp("b", { { "title", "banana" } });
        addLocalApp("a", { { "title", "Apple" } });
        // The titles carry no prefix, so it is the folder names "_old" and ".git" that mark these
        // two apps as hidden.
        addLocalApp("_old", { { "title", "Old" } });
        addLocalApp(".git", { { "title", "Git" } });
        addLocalApp("tmpl", { { "title", "Template" } }, { { "type", "template" } });
        // A folder without the JSON files is not an app; it stays out of every result below, even
        // with hidden apps shown.
        TestFiles::writeFile(m_fixture->pallora("Apps/notanapp/readme.txt"), "no description");

        // No refresh() is needed before the first read, as the new list already holds the local
        // apps.
        AppInfoList *list = createList();
        QCOMPARE(titles(list->appList()), (QStringList { "Apple", "banana" }));
        QCOMPARE(titles(list->filteredAppList()), (QStringList { "Apple", "banana" }));
        // As QML sees them.
        QQmlListReference apps(list, "apps");
        QCOMPARE(apps.count(), 2);
        QCOMPARE(qobject_cast<AppInfo *>(apps.at(1))->title(), QStringLiteral("banana"));

        list->filter()->setHidden(false);
        list->refresh();
        // Sorting ignores case: by character code "Git" and "Old" would come before "banana".
        QCOMPARE(titles(list->appList()), (QStringList { "Apple", "banana", "Git", "Old" }));
        list->filter()->_setTypes(AppInfo::App | AppInfo::Template);
        list->refresh();
        QCOMPARE(titles(list->appList()), (QStringList { "Apple", "banana", "Git", "Old", "Template" }));

        // A second search path is read as well.
        const QString more = m_fixture->home() + QStringLiteral("/more");
        TestFiles::writeFile(more + QStringLiteral("/c/appinfo.json"), "{}");
        TestFiles::writeFile(more + QStringLiteral("/c/iteminfo.json"), "{\"title\": \"cherry\"}");
        // The home's Apps folder is passed along with the new one, because the expected titles
        // come from both.
        list->setAppsSearchPaths({ m_fixture->pallora("Apps"), more });
        // Clearing the filter restores its defaults, so Git, Old and Template drop out again.
        list->filter()->clear();
        list->refresh();
        QCOMPARE(titles(list->appList()), (QStringList { "Apple", "banana", "cherry" }));
        QVERIFY(list->findByPath(more + QStringLiteral("/c")));
    }

    void placeholder_data()
    {
        // The enum travels as an int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        // The placeholder is not placed by its title, which would sort after "banana". It ranks
        // below the real apps, so it comes first ascending and last descending.
        QTest::newRow("ascending") << int(AppInfoList::Ascending)
                                   << QStringList { "None", "Apple", "banana" };
        QTest::newRow("descending") << int(AppInfoList::Descending)
                                    << QStringList { "banana", "Apple", "None" };
    }

    void placeholder()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        addLocalApp("b", { { "title", "banana" } });
        addLocalApp("a", { { "title", "Apple" } });
        AppInfoList *list = createList(
            QStringLiteral("nullTitle: \"None\"; nullThumbnail: \"qrc:/images/defaultThumbnail.png\""));
        // A new sort order shows only after the next refresh(), as sortByDate() also checks.
        list->sortByName(static_cast<AppInfoList::SortOrder>(order));
        list->refresh();
        QCOMPARE(titles(list->appList()), expected);
        // With three entries the placeholder sits at index 0 or 2.
        AppInfo *none = list->appList().at(order == AppInfoList::Ascending ? 0 : 2);
        QVERIFY(!none->isLocal() && !none->isPublished());
        QCOMPARE(none->thumbnail(), QUrl(QStringLiteral("qrc:///images/defaultThumbnail.png")));
        // The placeholder is not local, so this filter leaves two of the three entries.
        // filteredAppList() follows the change without a refresh.
        list->filter()->setLocal(true);
        QCOMPARE(list->filteredAppList().size(), 2);
    }

    // Checks the value lists gathered from all apps. The nine tags shrink to four: "app" and "qml"
    // are dropped in any case, while "Maps" and "maps" both stay because other tags are kept apart
    // by case.
    void tagsOwnersAndAccess()
    {
        addLocalApp("a",
            { { "title", "A" }, { "tags", QStringList { "QML", "app", "Maps", "zeta" } }, { "owner", "ann" },
                { "access", "public" } });
        addLocalApp("b",
            { { "title", "B" }, { "tags", QStringList { "maps", "Qml", "qml", "App", "Alpha" } },
                { "owner", "Bob" }, { "access", "private" } });
        addLocalApp("c", { { "title", "C" }, { "owner", "ann" } });
        AppInfoList *list = createList();
        // Attached after creation, so it counts only the signal from the refresh below.
        QSignalSpy tagsSpy(list, &AppInfoList::tagsChanged);
        list->refresh();
        QCOMPARE(tagsSpy.count(), 1);
        QStringList tags = list->tags();
        QCOMPARE(tags.size(), 4);
        QCOMPARE(tags.at(0), QStringLiteral("Alpha"));
        // The two spellings are equal when case is ignored, so either may come first and they are
        // compared as a set. The size check above keeps these iterators inside the list.
        QCOMPARE(QSet<QString>(tags.begin() + 1, tags.begin() + 3), (QSet<QString> { "Maps", "maps" }));
        QCOMPARE(tags.at(3), QStringLiteral("zeta"));
        // "ann" owns two apps but is listed once, and precedes "Bob" because case is ignored. App
        // c has no access value and adds no empty entry to the next list.
        QCOMPARE(list->owners(), (QStringList { "ann", "Bob" }));
        QCOMPARE(list->access(), (QStringList { "private", "public" }));
    }

    void searchInPages()
    {
        // At 50 items a page, 120 items need three requests, starting at 1, 51 and 101, with 20
        // items on the last page.
        addPortalItems(120);
        AppInfoList *list = createList();
        list->setPortal(m_portal);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        QStringList events;
        // Both signals write to one list, which shows their order relative to each other; separate
        // spies would give only counts.
        connect(list, &AppInfoList::refreshComplete, this, [&] { events << "complete"; });
        connect(list, &AppInfoList::appsChanged, this, [&] { events << "apps"; });
        list->refresh(true);
        QVERIFY(list->isRefreshing());
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 30000);
        QVERIFY(!list->isRefreshing());
        // The list is rebuilt by the refresh and after each page; the end comes before the last rebuild.
        QCOMPARE(events, (QStringList { "apps", "apps", "apps", "complete", "apps" }));

        const QList<QJsonObject> pages = searches();
        QCOMPARE(pages.size(), 3);
        QStringList starts;
        for (const QJsonObject &page : pages) {
            QCOMPARE(page.value("method").toString(), QStringLiteral("POST"));
            const QByteArray body = HttpTestServer::body(page);
            QStringList keys;
            // Splitting the raw body shows that exactly these five parameters are sent, in this
            // order, with none added or repeated.
            for (const QByteArray &pair : body.split('&'))
                keys.append(QString::fromLatin1(pair.left(pair.indexOf('='))));
            QCOMPARE(keys, (QStringList { "f", "num", "q", "start", "token" }));
            const QUrlQuery query(QString::fromLatin1(body));
            QCOMPARE(query.queryItemValue("f"), QStringLiteral("pjson"));
            QCOMPARE(query.queryItemValue("num"), QStringLiteral("50"));
            // The expression contains quotes, spaces and parentheses, so it is fully decoded
            // before the comparison.
            QCOMPARE(query.queryItemValue("q", QUrl::FullyDecoded),
                QStringLiteral(
                    "((type:\"Native Application\" AND NOT type:\"Native Application Installer\") OR "
                    "(tags:\"app\" AND tags:\"qml\" AND type:\"Code Sample\"))"));
            QCOMPARE(query.queryItemValue("token"), QStringLiteral("TOKEN"));
            starts.append(query.queryItemValue("start"));
        }
        QCOMPARE(starts, (QStringList { "1", "51", "101" }));

        QCOMPARE(list->appList().size(), 120);
        QVariantMap result;
        // Item 4 has a thumbnail, so its address is built from the REST URL, the item id, the
        // stored path and the token. Item 5 has none and gets the default image.
        QVERIFY(list->findPortalItem(QStringLiteral("I004"), result));
        QCOMPARE(result.value("thumbnailUrl").toString(),
            m_fixture->restUrl() + QStringLiteral("/content/items/I004/info/thumbnail/t4.png?token=TOKEN"));
        QVERIFY(list->findPortalItem(QStringLiteral("I005"), result));
        QCOMPARE(
            result.value("thumbnailUrl").toString(), QStringLiteral("qrc:///images/defaultThumbnail.png"));
        AppInfo *app = list->findById(QStringLiteral("I004"));
        QVERIFY(app && !app->isLocal() && app->isPublished());
        QCOMPARE(app->thumbnail(),
            QUrl(m_fixture->restUrl()
                + QStringLiteral("/content/items/I004/info/thumbnail/t4.png?token=TOKEN")));
    }

    // Control doesn't return to the event loop between the two calls, so the first search is still
    // running when the second arrives. The second is logged and dropped: one request, one
    // completion.
    void secondSearchIsRefused()
    {
        addPortalItems(3);
        AppInfoList *list = createList();
        list->setPortal(m_portal);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        LogCapture log;
        list->searchPortal();
        list->searchPortal();
        QVERIFY(log.contains(QStringLiteral("Refresh already in progress")));
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(searches().size(), 1);
        QCOMPARE(list->appList().size(), 3);
    }

    // The requests column is the number of searches expected to reach the server while signed out.
    void signInRequired_data()
    {
        QTest::addColumn<bool>("required");
        QTest::addColumn<int>("requests");
        QTest::newRow("required") << true << 0;
        QTest::newRow("not required") << false << 1;
    }

    void signInRequired()
    {
        QFETCH(bool, required);
        QFETCH(int, requests);
        addPortalItems(2);
        m_portal->setProperty("signedIn", false);
        m_portal->setProperty("token", QString());
        AppInfoList *list = createList();
        list->setSigninRequired(required);
        list->setPortal(m_portal);
        QSignalSpy start(list, &AppInfoList::refreshStart);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        list->refresh(true);
        // refreshStart is emitted before refresh() returns, so no waiting is needed. Start and
        // completion are both signalled even when sign-in is required and nothing is sent.
        QCOMPARE(start.count(), 1);
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(searches().size(), requests);
        if (requests > 0) {
            // A search without sign-in goes out with no token value; an absent and an empty
            // parameter both read as an empty string here.
            QCOMPARE(QUrlQuery(QString::fromLatin1(HttpTestServer::body(searches().constFirst())))
                         .queryItemValue("token"),
                QString());
            QCOMPARE(list->appList().size(), 2);
        }
    }

    void failedSearchEnds_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("500") << "500"
                             << "500 Internal Server Error";
        // An empty message means the test only asks for some text, as the wording for a broken
        // connection comes from the network layer.
        QTest::newRow("dropped") << "drop"
                                 << "";
        QTest::newRow("error object") << "error:M"
                                      << "M";
    }

    // Whatever the fault, a failed search must give one error and one completion and leave the
    // refreshing state; otherwise a later search would be refused.
    void failedSearchEnds()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        addPortalItems(2);
        m_fixture->setFaults({ { "search", fault } });
        AppInfoList *list = createList();
        list->setPortal(m_portal);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        QSignalSpy errors(list, &AppInfoList::error);
        list->refresh(true);
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 30000);
        QCOMPARE(errors.count(), 1);
        // The spy holds only the pointer, so the message is read while the error object still
        // exists.
        const QString text = errors.at(0).at(0).value<CorvalaError *>()->message();
        QVERIFY(!text.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(text, message);
        QVERIFY(!list->isRefreshing());

        // A later search runs.
        m_fixture->setFaults({});
        list->refresh(true);
        // The spies keep counting across both searches: the second completion makes 2, while
        // errors stay at 1.
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 2, 30000);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(list->appList().size(), 2);
    }

    void signingInAndOut()
    {
        addPortalItems(2);
        addLocalApp("a", { { "title", "Local" } });
        // Set before the portal is attached, so the list starts with the local app alone and sends
        // no search.
        m_portal->setProperty("signedIn", false);
        AppInfoList *list = createList();
        list->setPortal(m_portal);
        QCOMPARE(list->appList().size(), 1);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        m_portal->setProperty("signedIn", true);
        QTRY_COMPARE(complete.count(), 1);
        // Signing in started a search by itself: one local app plus two portal items.
        QCOMPARE(list->appList().size(), 3);
        m_portal->setProperty("signedIn", false);
        // Signing out removes the portal items at once, with no new search, so the request count
        // stays at 1.
        QCOMPARE(titles(list->appList()), QStringList { "Local" });
        QCOMPARE(searches().size(), 1);

        // Without automatic refreshes signing in only rebuilds the list.
        list->setAutoRefresh(false);
        m_portal->setProperty("signedIn", true);
        // Delivers posted events first, so that any queued sign-in work has its turn before the
        // requests are counted.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(searches().size(), 1);
    }

    void portalCopyOfALocalApp()
    {
        // The id equals that of the first portal item, so the two merge into one entry that keeps
        // the local title. The list ends up with two entries, not three.
        addLocalApp("a", { { "id", "I000" }, { "title", "Local copy" }, { "modified", 1000 } });
        addPortalItems(2);
        AppInfoList *list = createList();
        list->setPortal(m_portal);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        list->refresh(true);
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(titles(list->appList()), (QStringList { "Item 1", "Local copy" }));
        // The local files are newer than the portal copy.
        QCOMPARE(list->localUpdatesCount(), 1);
        QCOMPARE(list->onlineUpdatesCount(), 0);
        QVERIFY(list->findById(QStringLiteral("I000"))->isLocal());
    }

    void sortByDate()
    {
        addPortalItems(3);
        AppInfoList *list = createList(QStringLiteral("signinRequired: false"));
        list->setPortal(m_portal);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        list->refresh(true);
        QTRY_COMPARE(complete.count(), 1);
        QCOMPARE(titles(list->filteredAppList()), (QStringList { "Item 0", "Item 1", "Item 2" }));
        list->sortByDate(AppInfoList::Descending);
        // Choosing a sort order leaves the current list as it was; the refresh below applies it.
        QCOMPARE(titles(list->filteredAppList()), (QStringList { "Item 0", "Item 1", "Item 2" }));
        // Without an argument the list is rebuilt from the portal items it already holds, so the
        // result can be read at once. The highest modified value belongs to Item 2, which now
        // comes first.
        list->refresh();
        QCOMPARE(titles(list->filteredAppList()), (QStringList { "Item 2", "Item 1", "Item 0" }));
        list->clearSort();
        list->refresh();
        QCOMPARE(titles(list->appList()), (QStringList { "Item 0", "Item 1", "Item 2" }));
    }

    // A refresh replaces the AppInfo objects and leaves the old ones to the QML garbage collector.
    // One that nothing refers to must go, and one held by a script must survive.
    void droppedEntriesAreReleased()
    {
        addLocalApp("a", { { "title", "A" } });
        addLocalApp("b", { { "title", "B" } });
        QQmlComponent component(m_engine.get());
        // The wrapper item adds a var property that can hold a script reference, and an alias
        // through which C++ reaches the list.
        component.setData(
            "import QtQuick 2.15\nimport Terrik.Corvala 1.0\n"
            "Item { property var held\n property alias list: appList\n AppInfoList { id: appList } }",
            QUrl());
        m_object.reset(component.create());
        QVERIFY(m_object);
        auto list = m_object->property("list").value<AppInfoList *>();
        // QPointer turns null when its object is destroyed, which is how the test sees the
        // deletion.
        QPointer<AppInfo> first = list->appList().at(0);
        QPointer<AppInfo> second = list->appList().at(1);
        m_object->setProperty("held", QVariant::fromValue<QObject *>(second));

        list->refresh();
        QVERIFY(!list->appList().contains(first));
        m_engine->collectGarbage();
        // The collector deletes QObjects through deleteLater(), and those events are delivered
        // here only because their type is named.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTRY_VERIFY(!first);
        // What a script still holds stays usable.
        QVERIFY(second);
        QCOMPARE(second->title(), QStringLiteral("B"));
        // Current entries are never the collector's.
        QCOMPARE(QQmlEngine::objectOwnership(list->appList().at(0)), QQmlEngine::CppOwnership);
    }

    // Covers both a two-page search that succeeds and one that fails, as each could log the
    // request in its own way.
    void tokenNeverLogged()
    {
        addPortalItems(60);
        m_portal->setProperty("token", QStringLiteral("SECRET-123"));
        // Turns on debug output for all categories, so that messages normally suppressed are
        // captured too. This comes before the list is created so its first messages count.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        LogCapture log;
        AppInfoList *list = createList();
        list->setPortal(m_portal);
        QSignalSpy complete(list, &AppInfoList::refreshComplete);
        list->refresh(true);
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 1, 30000);
        QVariantMap result;
        QVERIFY(list->findPortalItem(QStringLiteral("I000"), result));
        // Proves the token was really in use; otherwise its absence from the log would mean
        // nothing.
        QVERIFY(result.value("thumbnailUrl").toString().endsWith(QLatin1String("token=SECRET-123")));
        m_fixture->setFaults({ { "search", "500" } });
        list->refresh(true);
        QTRY_COMPARE_WITH_TIMEOUT(complete.count(), 2, 30000);
        // Filter rules apply to the whole process, and a failing check returns at once, so they
        // are reset before the log is examined.
        QLoggingCategory::setFilterRules(QString());
        // An empty log would pass the next check trivially, so this first makes sure that plenty
        // was captured.
        QVERIFY(log.lines().size() > 20);
        QVERIFY2(log.matching(QStringLiteral("SECRET-123")).isEmpty(),
            qPrintable(log.matching("SECRET-123").join('\n')));
    }
};

// Supplies main() with an application object and event loop. The class is declared in a .cpp file,
// so its moc output has to be included below.
QTEST_MAIN(TestAppInfoList)

#include "tst_appinfolist.moc"
