/*
 * Runs AppFilter over seven apps and compares the names it admits with expected lists. init()
 * builds a new fixture, engine, list and set of apps for each test row, and cleanup() takes them
 * down again. criteria() sets one property on the list's filter and matchFunction() gives it a
 * script value; both then call admitted(), which asks matches() about each app. The other tests
 * use a filter of their own or only the static tag parser.
 */
#include "AppFilter.h"
#include "AppInfo.h"
#include "AppInfoList.h"
#include "LogCapture.h"
#include "PortalFixture.h"
#include "TestEngine.h"

#include <QSignalSpy>
#include <QTest>

// Which apps a filter admits, over a fixed set of local and portal apps.
class TestAppFilter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PortalFixture> m_fixture;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QObject> m_list;
    // Bare pointers to the apps in m_owned, keyed by the names used in the expected lists. QMap
    // iterates in key order, so admitted() returns sorted names and the expected lists must be
    // sorted too.
    QMap<QString, AppInfo *> m_apps;
    std::vector<std::unique_ptr<AppInfo>> m_owned;

    // Both files are written before the AppInfo is built from their folder. The returned pointer
    // belongs to m_owned and stays valid when the vector grows, since only the unique_ptrs move.
    AppInfo *localApp(const QString &name, const QVariantMap &appInfo, const QVariantMap &itemInfo)
    {
        const QString folder = m_fixture->home() + QStringLiteral("/apps/") + name;
        TestFiles::writeFile(folder + QStringLiteral("/appinfo.json"),
            QJsonDocument(QJsonObject::fromVariantMap(appInfo)).toJson());
        TestFiles::writeFile(folder + QStringLiteral("/iteminfo.json"),
            QJsonDocument(QJsonObject::fromVariantMap(itemInfo)).toJson());
        m_owned.push_back(std::make_unique<AppInfo>(folder));
        return m_owned.back().get();
    }

    AppInfo *portalApp(const QVariantMap &itemInfo)
    {
        m_owned.push_back(std::make_unique<AppInfo>(itemInfo));
        return m_owned.back().get();
    }

    AppFilter *filter() { return qobject_cast<AppInfoList *>(m_list.get())->filter(); }

    QStringList admitted()
    {
        QStringList names;
        for (auto it = m_apps.cbegin(); it != m_apps.cend(); ++it) {
            if (filter()->matches(it.value()))
                names.append(it.key());
        }
        return names;
    }

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_appfilter"));
    }

    void init()
    {
        // The fixture comes first because localApp() writes under its home folder.
        m_fixture = std::make_unique<PortalFixture>();
        m_engine = std::make_unique<QQmlEngine>();
        TestEngine::searchResourceImportsLast(m_engine.get());
        QQmlComponent component(m_engine.get());
        component.setData("import Terrik.Corvala 1.0\nAppInfoList {}", QUrl());
        m_list.reset(component.create());
        QVERIFY(m_list);

        // The files of the local apps are written now, so an hour either way settles which side is
        // newer. A modified time in the past makes city count as updated locally; one in the
        // future makes newer count as having an update available.
        const qint64 past = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
        const qint64 future = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        m_apps.clear();
        m_apps["city"] = localApp("city", {},
            { { "id", "L1" }, { "title", "City Map" }, { "tags", QStringList { "Maps", "Transit" } },
                { "owner", "Owner1" }, { "access", "public" } });
        m_apps["city"]->statusUpdate({ { "modified", past } });
        m_apps["notes"] = localApp("notes", {},
            { { "title", "Notes" }, { "tags", QStringList { "Office" } }, { "owner", "owner2" },
                { "access", "private" } });
        m_apps["newer"]
            = localApp("newer", {}, { { "id", "L2" }, { "title", "Newer" }, { "owner", "owner2" } });
        m_apps["newer"]->statusUpdate({ { "modified", future } });
        m_apps["widget"] = localApp("widget", { { "type", "widget" } }, { { "title", "Widget" } });
        m_apps["weather"] = portalApp({ { "id", "P1" }, { "title", "Weather" },
            { "tags", QStringList { "maps" } }, { "owner", "OWNER3" }, { "access", "org" } });
        m_apps["starter"] = portalApp({ { "id", "T1" }, { "title", "Starter" },
            { "typeKeywords", QStringList { "Template" } }, { "owner", "owner1" } });
        m_apps["toolbox"] = portalApp(
            { { "id", "K1" }, { "title", "Tool Box" }, { "typeKeywords", QStringList { "Tool" } } });
    }

    void cleanup()
    {
        // m_apps holds bare pointers, so it is emptied before m_owned deletes the apps. The list
        // goes before the engine that created it.
        m_apps.clear();
        m_owned.clear();
        m_list.reset();
        m_engine.reset();
        m_fixture.reset();
    }

    void criteria_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("admitted");

        // An empty property name leaves the filter untouched. Its default types stay in force in
        // the rows that set another property, which is why starter, toolbox and widget are missing
        // from those too.
        QTest::newRow("new filter: apps only")
            << "" << QVariant() << QStringList { "city", "newer", "notes", "weather" };
        QTest::newRow("types 0: unknown only") << "types" << QVariant(0) << QStringList { "widget" };
        // The values combine as bits: the default 1 admits plain apps, 3 adds the template
        // starter, and 4 admits the tool alone. With 0, only widget, which is none of these, gets
        // through.
        QTest::newRow("types 3: apps and templates")
            << "types" << QVariant(3) << QStringList { "city", "newer", "notes", "starter", "weather" };
        QTest::newRow("types 4: tools") << "types" << QVariant(4) << QStringList { "toolbox" };
        // One matching term is enough: weather has the tag maps but belongs to OWNER3. starter
        // belongs to owner1 and is still held back by its type.
        QTest::newRow("text with tag and owner")
            << "text" << QVariant("#maps @owner1") << QStringList { "city", "weather" };
        // Plain text finds "City Map" regardless of case but does not look at tags, or weather,
        // tagged maps, would be listed as well.
        QTest::newRow("text in a title") << "text" << QVariant("MAP") << QStringList { "city" };
        QTest::newRow("lone prefixes") << "text" << QVariant("# @") << QStringList();
        QTest::newRow("owners") << "owners" << QVariant(QStringList { "OWNER1", "owner3" })
                                << QStringList { "city", "weather" };
        QTest::newRow("access") << "access" << QVariant(QStringList { "Private" }) << QStringList { "notes" };
        QTest::newRow("tags") << "tags" << QVariant(QStringList { "MAPS" })
                              << QStringList { "city", "weather" };
        QTest::newRow("local") << "local" << QVariant(true) << QStringList { "city", "newer", "notes" };
        // What counts is having an item id: notes is the plain app without one.
        QTest::newRow("published") << "published" << QVariant(true)
                                   << QStringList { "city", "newer", "weather" };
        // Despite the name, local apps pass as long as they have an item id, as city and newer do.
        QTest::newRow("online only") << "onlineOnly" << QVariant(true)
                                     << QStringList { "city", "newer", "weather" };
        QTest::newRow("update available") << "updateAvailable" << QVariant(true) << QStringList { "newer" };
        QTest::newRow("updated locally") << "updatedLocally" << QVariant(true) << QStringList { "city" };
    }

    void criteria()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QStringList, admitted);
        // setProperty() returns false for an undeclared property, so a misspelt name fails here
        // and does not quietly test the default filter.
        if (!property.isEmpty())
            QVERIFY(filter()->setProperty(property.toLatin1().constData(), value));
        QCOMPARE(this->admitted(), admitted);
    }

    void matchFunction_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("admitted");

        const QStringList all { "city", "newer", "notes", "starter", "toolbox", "weather", "widget" };
        // What the default criteria admit. It is expected where the script returns undefined, null
        // or an object, which counts as no decision. A real decision replaces the criteria, so
        // true admits even widget.
        const QStringList byCriteria { "city", "newer", "notes", "weather" };
        QTest::newRow("true, whatever the type") << "(function(app) { return true })" << all;
        QTest::newRow("false") << "(function(app) { return false })" << QStringList();
        // Strings do not follow JavaScript truthiness: "1" admits, while "yes" in the next row
        // rejects.
        QTest::newRow("string 1") << "(function(app) { return \"1\" })" << all;
        QTest::newRow("string yes") << "(function(app) { return \"yes\" })" << QStringList();
        QTest::newRow("number 0") << "(function(app) { return 0 })" << QStringList();
        QTest::newRow("nothing") << "(function(app) { })" << byCriteria;
        QTest::newRow("null") << "(function(app) { return null })" << byCriteria;
        QTest::newRow("an object") << "(function(app) { return {} })" << byCriteria;
        QTest::newRow("reads the app")
            << "(function(app) { return app.title === \"Weather\" })" << QStringList { "weather" };
        QTest::newRow("constant false") << "false" << QStringList();
        QTest::newRow("constant true") << "true" << all;
    }

    void matchFunction()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, admitted);
        const QJSValue function = m_engine->evaluate(script);
        QVERIFY(!function.isError());
        QSignalSpy changed(filter(), &AppFilter::filterChanged);
        filter()->setMatchFunction(function);
        QCOMPARE(changed.count(), 1);
        filter()->setMatchFunction(function);
        QCOMPARE(changed.count(), 1);
        // Matching can hand the apps to the script, so the ownership check has to come after it.
        // The apps must stay with C++ because m_owned deletes them in cleanup().
        QCOMPARE(this->admitted(), admitted);
        // The list's entries stay the list's.
        for (AppInfo *app : qAsConst(m_apps))
            QCOMPARE(QQmlEngine::objectOwnership(app), QQmlEngine::CppOwnership);
    }

    void functionWithoutEngine()
    {
        AppFilter lonely;
        lonely.setMatchFunction(m_engine->evaluate(QStringLiteral("(function(app) { return false })")));
        LogCapture log;
        // A filter built directly in C++ has no QML engine to call the function with. The invalid
        // result counts as no decision, so city passes on the criteria below although the function
        // returns false.
        QCOMPARE(lonely.callMatchFunction(m_apps["city"]), QVariant());
        QVERIFY(log.contains(QStringLiteral("Warning: Cannot find QQmlEngine for AppFilter!")));
        QVERIFY(lonely.matches(m_apps["city"]));
    }

    void settersSignalOnlyChanges()
    {
        AppFilter filter;
        QSignalSpy tags(&filter, &AppFilter::tagsChanged);
        QSignalSpy changed(&filter, &AppFilter::filterChanged);
        filter.setTags({ "a" });
        filter.setTags({ "a" });
        QCOMPARE(tags.count(), 1);
        QCOMPARE(changed.count(), 1);
        // 1 is already the default, so nothing is announced.
        filter._setTypes(1);
        QCOMPARE(changed.count(), 1);

        filter.setText(QStringLiteral("x"));
        filter.setHidden(false);
        filter.setLocal(true);
        filter.setMatchFunction(QJSValue(false));
        // Drops the signals from the setup, so that the four counted below come from clear()
        // alone: tags, text, hidden and local. The types never left their default.
        changed.clear();
        QSignalSpy text(&filter, &AppFilter::textChanged);
        filter.clear();
        // One announcement per criterion that changed; the match function stays.
        QCOMPARE(changed.count(), 4);
        QCOMPARE(text.count(), 1);
        QVERIFY(filter.tags().isEmpty() && filter.hidden() && !filter.local() && filter.text().isEmpty());
        QCOMPARE(filter.matchFunction().toBool(), false);
        // An undefined value also converts to false, so only isBool() shows that the match
        // function was kept.
        QCOMPARE(filter.matchFunction().isBool(), true);
    }

    void extractTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("tags");
        // Doubled blanks give no empty tag, words without the prefix are skipped, and case is
        // kept.
        QTest::newRow("tags") << "#maps  plain #Transit"
                              << "#" << QStringList { "maps", "Transit" };
        QTest::newRow("owners") << "@ann #x @Bob"
                                << "@" << QStringList { "ann", "Bob" };
        QTest::newRow("lone prefix") << "# #"
                                     << "#" << QStringList();
        // Only blanks separate words, so this text is a single word and loses just its leading
        // prefix.
        QTest::newRow("tabs are not blanks") << "#a\t#b"
                                             << "#" << QStringList { "a\t#b" };
    }

    void extractTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, prefix);
        QFETCH(QStringList, tags);
        QCOMPARE(AppFilter::extractTags(text, prefix), tags);
    }
};

QTEST_MAIN(TestAppFilter)

#include "tst_appfilter.moc"
