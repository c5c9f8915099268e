/*
 * Exercises symbol styles and dictionary styles on real SQLite files through the QML types, and
 * then a dictionary renderer that draws with such a style. The files are written once by the
 * sqlite3 program into a temporary directory, and the later tests read them from there, so no test
 * may alter them. Tests build their objects from QML source, wait in the event loop for the load
 * to end, and then start a search or fetch and wait for its status to change. Results are read
 * only after that wait, because operations answer with a task id first and deliver later. The
 * dictionary tests also need the runtime's install directory pointed at the temporary directory
 * before a style is created.
 */
#include "AttributeListImpl.h"
#include "CompositeSymbolImpl.h"
#include "DictionaryRendererImpl.h"
#include "FeatureImpl.h"
#include "QmlDictionaryRenderer.h"
#include "QmlError.h"
#include "QmlErrorText.h"
#include "QmlRendererFactory.h"
#include "QmlSymbol.h"
#include "QmlSymbolStyle.h"
#include "QmlSymbolStyleSearchParameters.h"
#include "QmlSymbolStyleSearchResultListModel.h"
#include "SymbolStyleImpl.h"
#include "TerrikRuntimeEnvironmentImpl.h"
#include "TestHooks.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The rows are picked for the search tests: "Highway" has a capital so that strict tag matching
// can miss "highway", "pin" is a prefix of "pin-ring", and "broken" holds text that is no JSON, so
// it can be found by a search but not fetched as a symbol. Tags are split at semicolons.
const char *styleSql = R"(
CREATE TABLE symbols(key TEXT PRIMARY KEY, name TEXT, category TEXT, symbol_class TEXT, tags TEXT, json TEXT);
INSERT INTO symbols VALUES
 ('road-major', 'Major Road', 'Transport', 'line', 'road;Highway',
  '{"type":"simpleLineSymbol","color":"#ffff0000","width":3,"style":5}'),
 ('road-minor', 'Minor road', 'Transport', 'line', 'road;street',
  '{"type":"simpleLineSymbol","color":"#ff808080","width":1,"style":5}'),
 ('pin', 'Pin', 'Markers', 'point', 'place',
  '{"type":"simpleMarkerSymbol","color":"#ff0000ff","size":12,"style":0}'),
 ('pin-ring', 'Pin ring', 'Markers', 'point', 'place;ring',
  '{"type":"simpleMarkerSymbol","color":"#ffffff00","size":20,"style":0}'),
 ('broken', 'Broken', 'Other', 'point', '', 'not json');
)";

// Runs after styleSql in the same file, since the key column of the rules names rows of the
// symbols table. A rule gives its symbol when the field has the value, and position fixes the
// order of the parts. "kind" stands in two rules on purpose, to show that a field name is listed
// once.
const char *dictionarySql = R"(
CREATE TABLE dictionary(name TEXT PRIMARY KEY, value TEXT);
INSERT INTO dictionary VALUES ('specificationType', 'testspec'), ('textFields', 'label;note'),
 ('configuration', '{"model":"ORDERED"}');
CREATE TABLE rules(position INTEGER PRIMARY KEY, field TEXT, value TEXT, key TEXT);
INSERT INTO rules VALUES (1, 'kind', 'pin', 'pin'), (2, 'ring', '1', 'pin-ring'), (3, 'kind', 'road', 'road-major');
)";

// Writes a style file with the sqlite3 program, so the fixture does not come from the reader's own code.
bool writeStyle(const QString &path, const QByteArray &sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), { path });
    // Fails here when the sqlite3 program can't be started, for example because it is not
    // installed, which then stops initTestCase().
    if (!sqlite.waitForStarted())
        return false;
    sqlite.write(sql);
    // Without the end of input sqlite3 would go on waiting for statements, and waitForFinished()
    // would run into its timeout.
    sqlite.closeWriteChannel();
    // The error output is checked along with the exit code, so a statement that prints an error
    // fails the fixture even if the process ends normally.
    return sqlite.waitForFinished() && sqlite.exitCode() == 0 && sqlite.readAllStandardError().isEmpty();
}

// Asks sqlite3 itself for the expected answer, one key a line. A program that fails to run also
// gives an empty list, so callers must check the size before they compare.
QStringList sqliteKeys(const QString &path, const QString &query)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), { path, query });
    sqlite.waitForFinished();
    return QString::fromUtf8(sqlite.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Puts the imports in front of the source, so callers pass only the object itself. Returns null
// when the source doesn't compile or the type can't be created, with the reason in errors. The
// caller owns the object and must declare the engine before it, so that the object is destroyed
// first.
std::unique_ptr<QObject> create(QQmlEngine &engine, const QByteArray &source, QString *errors = nullptr)
{
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nimport Qelvo.TerrikRuntime 100.0\n" + source, QUrl());
    std::unique_ptr<QObject> object(component.create());
    if (errors)
        *errors = component.errorString();
    return object;
}

// Reads the keys through the model's KeyRole in row order, so comparisons also check the sorting.
// A style that has no result yet gives an empty list.
QStringList resultKeys(QmlSymbolStyle *style)
{
    QStringList keys;
    QmlSymbolStyleSearchResultListModel *model = style->searchSymbolsResult();
    for (int i = 0; model && i < model->rowCount(); ++i)
        keys.append(model->data(model->index(i), QmlSymbolStyleSearchResultListModel::KeyRole).toString());
    return keys;
}

} // namespace

// Symbol and dictionary styles on style files written by sqlite3: load, search, fetch and the one-at-a-time
// rule of their operations.
class tst_SymbolStyles : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests and removed with the test object. It also serves as the install
    // directory in the dictionary tests.
    QTemporaryDir m_dir;
    QString m_style;
    QString m_dictionary;

    QByteArray styleSource(const QString &path) const
    {
        return "SymbolStyle { styleLocation: \"" + QUrl::fromLocalFile(path).toString().toUtf8() + "\" }";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_style = m_dir.filePath(QStringLiteral("style.sqlite"));
        QVERIFY(writeStyle(m_style, styleSql));
        // The dictionary tests name only the specification "testspec", and the style finds its
        // file as resources/styles/testspec.sqlite below the install directory. Name and folders
        // here must stay in step with that.
        m_dictionary = m_dir.filePath(QStringLiteral("resources/styles/testspec.sqlite"));
        // sqlite3 creates a missing database file but not missing folders, so the folders come
        // first.
        QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("resources/styles")));
        QVERIFY(writeStyle(m_dictionary, QByteArray(styleSql) + dictionarySql));
    }

    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // hooks set in one don't reach the next.
    void cleanup() { QGVImpl::TestHooks::reset(); }

    // A search result comes only from a search, so QML may name the type but not create it, while
    // search parameters are made by scripts. The message is checked too, because an unknown type
    // would also give a null object.
    void registration()
    {
        QQmlEngine engine;
        QString errors;
        QVERIFY(!create(engine, "SymbolStyleSearchResult {}", &errors));
        QVERIFY2(
            errors.contains("The Terrik type SymbolStyleSearchResult is not creatable"), qPrintable(errors));
        QVERIFY(create(engine, "SymbolStyleSearchParameters {}"));
    }

    void loadsAtCompletion()
    {
        QQmlEngine engine;
        const auto loaded = create(engine, styleSource(m_style));
        auto *style = qobject_cast<QmlSymbolStyle *>(loaded.get());
        QVERIFY(style);
        // Checked before the event loop runs, so it sees the load that creation itself started.
        QCOMPARE(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoading);
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QCOMPARE(style->symbolStyleType(), QmlEnums::SymbolStyleType::SymbolStyleTypeSymbolStyle);

        // Later writes are refused and change nothing.
        QSignalSpy locationChanged(style, &QmlSymbolStyle::styleLocationChanged);
        // The new location is a valid file, so only the loaded state can be the reason for the
        // refusal.
        style->setStyleLocation(QUrl::fromLocalFile(m_dictionary));
        QCOMPARE(
            errorText(style), QStringLiteral("Cannot set styleLocation on a SymbolStyle after it's loaded"));
        QCOMPARE(style->styleLocation(), QUrl::fromLocalFile(m_style));
        QCOMPARE(locationChanged.count(), 0);
        // The write returns true because the value reached the setter; that the setter turned it
        // down shows only in the error text and in autoLoad() still being true.
        QVERIFY(QQmlProperty::write(style, QStringLiteral("autoLoad"), false));
        QCOMPARE(errorText(style),
            QStringLiteral("Cannot set autoLoad on a SymbolStyle after it is instantiated"));
        QVERIFY(style->autoLoad());

        // Two ways to stay unloaded: no location at all, and a valid location with autoLoad off.
        // The events are processed before each check so that a queued load would have had its
        // chance to start.
        const auto idle = create(engine, "SymbolStyle {}");
        QCoreApplication::processEvents();
        QCOMPARE(qobject_cast<QmlSymbolStyle *>(idle.get())->loadStatus(),
            QmlEnums::LoadStatus::LoadStatusNotLoaded);
        const auto declined = create(engine,
            "SymbolStyle { autoLoad: false; styleLocation: \""
                + QUrl::fromLocalFile(m_style).toString().toUtf8() + "\" }");
        QCoreApplication::processEvents();
        QCOMPARE(qobject_cast<QmlSymbolStyle *>(declined.get())->loadStatus(),
            QmlEnums::LoadStatus::LoadStatusNotLoaded);
    }

    // Content that starts with "sql:" is run through sqlite3 to make a real database with the
    // wrong schema; other content is written to the file as it stands. The error column is a part
    // of the expected message, not the whole of it.
    void badFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        QTest::newRow("text") << QByteArray("this is no database at all, just some words in a file......")
                              << "not an SQLite file";
        QTest::newRow("no symbols table")
            << QByteArray("sql:CREATE TABLE other(a);") << "no such table: symbols";
        QTest::newRow("missing column")
            << QByteArray("sql:CREATE TABLE symbols(key TEXT, name TEXT);") << "no such column";
    }

    void badFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        // The row's name becomes the file name, so no row meets the file of another.
        const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".sqlite");
        if (content.startsWith("sql:")) {
            // Drops the four characters of the "sql:" mark.
            QVERIFY(writeStyle(path, content.mid(4)));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Keeps the bytes from before the load; the comparison at the end proves that a failed
        // load leaves the user's file as it was.
        const QByteArray before = [&path] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QQmlEngine engine;
        const auto object = create(engine, styleSource(path));
        auto *style = qobject_cast<QmlSymbolStyle *>(object.get());
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad, 10000);
        // loadError() hands over an object that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<QmlError> loadError(style->loadError());
        QVERIFY2(loadError && loadError->message().contains(error),
            qPrintable(loadError ? loadError->message() : ""));
        // An operation before a load does not start.
        QCOMPARE(style->searchSymbols(nullptr), QmlCancelable::invalidTaskId());
        // Refusing a search on a style that isn't loaded sets the status to Errored. This differs
        // from refusing a second search while one runs, which leaves the status at InProgress, as
        // oneSearchAtATime() shows.
        QCOMPARE(style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusErrored);
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
    }

    // Each parameter is named after a property of the search parameters, and the keys are expected
    // in ascending order. Within one list a single matching value is enough, while lists of
    // different kinds must all match.
    void search_data()
    {
        QTest::addColumn<QVariantMap>("parameters");
        QTest::addColumn<QStringList>("keys");
        const QStringList all { "broken", "pin", "pin-ring", "road-major", "road-minor" };
        // "broken" is among the results: a search goes by the text columns and doesn't drop a row
        // whose JSON can't be read.
        QTest::newRow("empty matches all") << QVariantMap() << all;
        QTest::newRow("name substring, any case") << QVariantMap { { "names", QStringList { "ROAD" } } }
                                                  << QStringList { "road-major", "road-minor" };
        // Strict matching compares case as well: "minor road" misses the stored "Minor road", so
        // only "Major Road" is found.
        QTest::newRow("name strict") << QVariantMap { { "names", QStringList { "Major Road", "minor road" } },
            { "namesStrictlyMatch", true } }
                                     << QStringList { "road-major" };
        QTest::newRow("tag strict is exact") << QVariantMap { { "tags", QStringList { "highway" } },
            { "tagsStrictlyMatch", true } } << QStringList();
        // "high" is found inside "Highway" and "ring" in the tags of pin-ring, so each row needs
        // just one of the two values.
        QTest::newRow("tag substring") << QVariantMap { { "tags", QStringList { "high", "ring" } } }
                                       << QStringList { "pin-ring", "road-major" };
        // "markers" alone would give pin and pin-ring; the tag "ring" then leaves pin-ring.
        QTest::newRow("every list must match")
            << QVariantMap { { "categories", QStringList { "markers" } }, { "tags", QStringList { "ring" } } }
            << QStringList { "pin-ring" };
        // Without the strict flag the key "pin" would also match "pin-ring", which has the same
        // class.
        QTest::newRow("class and key") << QVariantMap { { "symbolClasses", QStringList { "point" } },
            { "keys", QStringList { "pin" } }, { "keysStrictlyMatch", true } }
                                       << QStringList { "pin" };
    }

    void search()
    {
        QFETCH(QVariantMap, parameters);
        QFETCH(QStringList, keys);
        QQmlEngine engine;
        const auto object = create(engine, styleSource(m_style));
        auto *style = qobject_cast<QmlSymbolStyle *>(object.get());
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QmlSymbolStyleSearchParameters criteria;
        // setProperty() returns false for a name that is no declared property, so a misspelt name
        // in the table fails the test instead of being ignored.
        for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
            QVERIFY(criteria.setProperty(it.key().toUtf8().constData(), it.value()));
        QSignalSpy status(style, &QmlSymbolStyle::searchSymbolsStatusChanged);
        QVERIFY(style->searchSymbols(&criteria) != QmlCancelable::invalidTaskId());
        QTRY_COMPARE_WITH_TIMEOUT(
            style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
        QCOMPARE(resultKeys(style), keys);
    }

    void tagSearchAgreesWithSqlite()
    {
        QQmlEngine engine;
        const auto object = create(engine, styleSource(m_style));
        auto *style = qobject_cast<QmlSymbolStyle *>(object.get());
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QmlSymbolStyleSearchParameters criteria;
        criteria.setTags({ "place" });
        criteria.setTagsStrictlyMatch(true);
        style->searchSymbols(&criteria);
        QTRY_COMPARE_WITH_TIMEOUT(
            style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
        // Semicolons around the column let LIKE match whole tags: "place;ring" becomes
        // ";place;ring;", which contains ";place;". LIKE ignores case for ASCII letters where the
        // strict search doesn't, so the two agree only because the stored tag is lower case.
        const QStringList expected = sqliteKeys(
            m_style, "SELECT key FROM symbols WHERE ';' || tags || ';' LIKE '%;place;%' ORDER BY key");
        // Guards the next comparison, since two empty lists would compare equal if sqlite3 had
        // failed to run.
        QCOMPARE(expected.size(), 2);
        QCOMPARE(resultKeys(style), expected);

        // A row's texts and symbol come with its result.
        std::unique_ptr<QmlSymbolStyleSearchResult> result(style->searchSymbolsResult()->get(1));
        QCOMPARE(result->name(), QStringLiteral("Pin ring"));
        QCOMPARE(result->tags(), QStringList({ "place", "ring" }));
        std::unique_ptr<QmlSymbol> symbol(result->symbol());
        QVERIFY(symbol);
        // Row 1 is pin-ring, as the keys sort to pin and then pin-ring, and 20 is the size in its
        // JSON.
        QCOMPARE(symbol->property("size").toDouble(), 20.0);

        // A row's picture is made when it is first read, and told for that row alone.
        QmlSymbolStyleSearchResultListModel *model = style->searchSymbolsResult();
        const auto pictureRole = QmlSymbolStyleSearchResultListModel::SymbolUrlRole;
        QSignalSpy pictures(model, &QAbstractItemModel::dataChanged);
        // This first read returns an empty URL and starts the drawing; the finished picture is
        // announced later by dataChanged, so the spy has to be in place before it.
        QVERIFY(model->data(model->index(1), pictureRole).toUrl().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(pictures.count(), 1, 10000);
        QCOMPARE(pictures.at(0).at(0).toModelIndex().row(), 1);
        // Naming the one role keeps views from reading the other roles of the row again.
        QCOMPARE(pictures.at(0).at(2).value<QVector<int>>(), QVector<int>({ pictureRole }));
        const QString picture = model->data(model->index(1), pictureRole).toUrl().toString();
        QVERIFY(picture.startsWith(QStringLiteral("data:image/png;base64,")));
        QImage image;
        // The text after the first comma is the payload; base64 itself has no commas, so the cut
        // is exact.
        QVERIFY(image.loadFromData(QByteArray::fromBase64(picture.section(QLatin1Char(','), 1).toLatin1())));
        QVERIFY(!image.isNull());
        QVERIFY(!(model->flags(model->index(0)) & Qt::ItemIsEditable));
        QVERIFY(!model->setData(
            model->index(0), QStringLiteral("x"), QmlSymbolStyleSearchResultListModel::KeyRole));

        // A finished search's model outlives the next one for scripts that hold it.
        QPointer<QmlSymbolStyleSearchResultListModel> first = style->searchSymbolsResult();
        // A null argument means no criteria, which is why the new model has all five rows further
        // down. The status turns to InProgress within the call, so the wait below can't be met by
        // the Completed of the earlier search.
        style->searchSymbols(nullptr);
        QTRY_COMPARE_WITH_TIMEOUT(
            style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
        QVERIFY(first && first != style->searchSymbolsResult());
        // The style lets go of the old model when the new result arrives: it is no longer the
        // style's child and belongs to the JavaScript engine.
        QVERIFY(first->parent() != style);
        QCOMPARE(QQmlEngine::objectOwnership(first), QQmlEngine::JavaScriptOwnership);
        // No script holds the model in this test, so it is deleted by hand. The style must not
        // depend on it any more, which the row count of the current model confirms.
        delete first;
        QCOMPARE(style->searchSymbolsResult()->rowCount(), 5);
    }

    void oneSearchAtATime()
    {
        QQmlEngine engine;
        const auto object = create(engine, styleSource(m_style));
        auto *style = qobject_cast<QmlSymbolStyle *>(object.get());
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QSignalSpy status(style, &QmlSymbolStyle::searchSymbolsStatusChanged);
        const QString first = style->searchSymbols(nullptr);
        QVERIFY(first != QmlCancelable::invalidTaskId());
        // No event loop turn lies between the two calls, so the first search is certain to be
        // still in progress.
        QCOMPARE(style->searchSymbols(nullptr), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(style),
            QStringLiteral(
                "There is an searchSymbols operation currently in progress.Please try again after the "
                "current operation completes."));
        QCOMPARE(style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusInProgress);
        // One change, from Ready to InProgress; the refused call adds none.
        QCOMPARE(status.count(), 1);

        // Cancelled: Ready at once, and its result never arrives.
        QVERIFY(style->cancelTask(first));
        QCOMPARE(style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        QCOMPARE(status.count(), 2);
        // The task ended with the first cancel, so its id no longer names anything to cancel.
        QVERIFY(!style->cancelTask(first));
        // Delivers whatever the cancelled search may still have queued. A late completion would
        // show up in the two checks that follow.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusReady);
        QVERIFY(!style->searchSymbolsResult());

        // A new search after the cancelled one runs.
        QVERIFY(style->searchSymbols(nullptr) != QmlCancelable::invalidTaskId());
        QTRY_COMPARE_WITH_TIMEOUT(
            style->searchSymbolsStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);

        // Default parameters are empty ones.
        style->defaultSearchParameters();
        QTRY_COMPARE_WITH_TIMEOUT(
            style->defaultSearchParametersStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
        std::unique_ptr<QmlSymbolStyleSearchParameters> defaults(style->defaultSearchParametersResult());
        QVERIFY(defaults && defaults->empty());
    }

    // Status 2 goes with the rows that yield a symbol and 3 with those that fail. The parts column
    // counts the symbols expected in the result and isn't read for failing rows, because fetch()
    // returns before it gets there.
    void fetch_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("parts");
        QTest::addColumn<QString>("error");
        QTest::newRow("one key") << QStringList { "pin" } << 2 << 1 << QString();
        QTest::newRow("two keys in order") << QStringList { "road-minor", "pin" } << 2 << 2 << QString();
        // One unknown key fails the whole fetch, and the good "pin" isn't returned as a partial
        // result.
        QTest::newRow("unknown key") << QStringList { "pin", "nowhere" } << 3 << 0 << "\"nowhere\"";
        QTest::newRow("json not a symbol") << QStringList { "broken" } << 3 << 0 << "\"broken\"";
        // An empty list is not refused up front: the call still gives a valid task id and the
        // failure comes from the task.
        QTest::newRow("no keys") << QStringList() << 3 << 0 << "No symbol keys";
    }

    void fetch()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, status);
        QFETCH(int, parts);
        QFETCH(QString, error);
        QQmlEngine engine;
        const auto object = create(engine, styleSource(m_style));
        auto *style = qobject_cast<QmlSymbolStyle *>(object.get());
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QVERIFY(style->fetchSymbolWithKeyList(keys) != QmlCancelable::invalidTaskId());
        QCOMPARE(style->fetchSymbolWithKeyList(keys), QmlCancelable::invalidTaskId());
        // Waits for the end of the task, whichever it is, since the rows end in different states.
        QTRY_VERIFY_WITH_TIMEOUT(
            style->fetchSymbolStatus() != QmlEnums::TaskStatus::TaskStatusInProgress, 10000);
        QCOMPARE(int(style->fetchSymbolStatus()), status);
        std::unique_ptr<QmlSymbol> symbol(style->fetchSymbolResult());
        if (!error.isEmpty()) {
            QVERIFY(!symbol);
            QVERIFY2(errorText(style).contains(error), qPrintable(errorText(style)));
            return;
        }
        QVERIFY(symbol);
        // A single key gives the symbol itself, not a composite with one part, so the size of 12
        // from the pin's JSON can be read directly.
        if (parts == 1) {
            QCOMPARE(symbol->property("size").toDouble(), 12.0);
            return;
        }
        auto composite = std::dynamic_pointer_cast<QGVImpl::CompositeSymbolImpl>(symbol->rtSymbolImplSP());
        QVERIFY(composite);
        QCOMPARE(composite->symbols()->size(), parts);
        // Shows that the order of the keys is kept. The first key is road-minor, a line symbol
        // with type 1; a pin reports 2, as dictionaryRenderer() checks.
        QCOMPARE(int(composite->symbols()->elements().at(0)->symbolType()), 1);
    }

    void dictionaryStyle()
    {
        // The runtime environment is a single shared instance and the style looks for its file
        // below this directory, so it is set before any style is created.
        QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->setInstallDirectory(m_dir.path());
        QQmlEngine engine;
        const auto plain = create(engine, "DictionarySymbolStyle {}");
        QCoreApplication::processEvents();
        QCOMPARE(qobject_cast<QmlSymbolStyle *>(plain.get())->loadStatus(),
            QmlEnums::LoadStatus::LoadStatusNotLoaded);

        const auto object = create(engine, "DictionarySymbolStyle { specificationType: \"testspec\" }");
        auto *style = qobject_cast<QmlDictionarySymbolStyle *>(object.get());
        QVERIFY(style);
        QCOMPARE(style->symbolStyleType(), QmlEnums::SymbolStyleType::SymbolStyleTypeDictionarySymbolStyle);
        // The load has started by now, but its end arrives through the event loop, so spies
        // attached here still catch the signals.
        QSignalSpy fields(style, &QmlDictionarySymbolStyle::symbologyFieldNamesChanged);
        QSignalSpy texts(style, &QmlDictionarySymbolStyle::textFieldNamesChanged);
        QTRY_COMPARE_WITH_TIMEOUT(style->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);
        QCOMPARE(fields.count(), 1);
        QCOMPARE(texts.count(), 1);
        // Taken from the rules table: three rules, but "kind" only once.
        QCOMPARE(style->symbologyFieldNames(), QStringList({ "kind", "ring" }));
        QCOMPARE(style->textFieldNames(), QStringList({ "label", "note" }));
        QCOMPARE(style->configurationProperties().value("model").toString(), QStringLiteral("ORDERED"));

        style->setSpecificationType(QStringLiteral("other"));
        QCOMPARE(errorText(style),
            QStringLiteral("Cannot set specificationType on a DictionarySymbolStyle after it's loaded"));
        QCOMPARE(style->specificationType(), QStringLiteral("testspec"));

        QSignalSpy configuration(style, &QmlDictionarySymbolStyle::configurationPropertiesChanged);
        // Values are kept as text whatever type comes in: 5 reads back as "5" and true as "true".
        // The whole map counts as one change.
        style->setConfigurationProperties({ { "size", 5 }, { "frame", true } });
        QCOMPARE(configuration.count(), 1);
        QCOMPARE(style->configurationProperties().value("size"), QVariant(QStringLiteral("5")));
        QCOMPARE(style->configurationProperties().value("frame"), QVariant(QStringLiteral("true")));

        // The rules that meet the attributes, in rule order; a ring given as a number matches its text.
        QVERIFY(style->fetchSymbolWithKeyMap({ { "kind", "pin" }, { "ring", 1 } })
            != QmlCancelable::invalidTaskId());
        // Fetching by list and fetching by map share one operation, so either blocks the other
        // while it runs.
        QCOMPARE(style->fetchSymbolWithKeyList({ "pin" }), QmlCancelable::invalidTaskId());
        QCOMPARE(errorText(style),
            QStringLiteral(
                "There is a fetchSymbol operation currently in progress.Please try again after the "
                "current operation completes."));
        QTRY_COMPARE_WITH_TIMEOUT(
            style->fetchSymbolStatus(), QmlEnums::TaskStatus::TaskStatusCompleted, 10000);
        std::unique_ptr<QmlSymbol> symbol(style->fetchSymbolResult());
        auto composite = std::dynamic_pointer_cast<QGVImpl::CompositeSymbolImpl>(symbol->rtSymbolImplSP());
        QVERIFY(composite);
        // Rule 1 (kind is pin) and rule 2 (ring is 1) match, rule 3 (kind is road) doesn't, which
        // leaves two parts.
        QCOMPARE(composite->symbols()->size(), 2);

        // Nothing matches: the fetch fails and the earlier symbol stays.
        style->fetchSymbolWithKeyMap({ { "kind", "lake" } });
        QTRY_COMPARE_WITH_TIMEOUT(style->fetchSymbolStatus(), QmlEnums::TaskStatus::TaskStatusErrored, 10000);
        // A failed fetch doesn't clear the result, so scripts must look at the status to know
        // whether the symbol is from the latest fetch.
        std::unique_ptr<QmlSymbol> kept(style->fetchSymbolResult());
        QVERIFY(kept);
    }

    void dictionaryRenderer()
    {
        QGVImpl::TerrikRuntimeEnvironmentImpl::instance()->setInstallDirectory(m_dir.path());
        QQmlEngine engine;
        // The style is declared as a child object without naming a property, and the renderer
        // takes it as its dictionarySymbolStyle.
        const auto object = create(engine,
            "DictionaryRenderer {\n"
            "  symbologyFieldOverrides: ({ \"kind\": \"type\" })\n"
            "  DictionarySymbolStyle { objectName: \"style\"; specificationType: \"testspec\" }\n"
            "}");
        auto *renderer = qobject_cast<QmlDictionaryRenderer *>(object.get());
        QVERIFY(renderer);
        QCOMPARE(int(renderer->rendererType()), 1);
        auto *declared = renderer->findChild<QmlDictionarySymbolStyle *>(QStringLiteral("style"));
        QVERIFY(declared);
        QCOMPARE(renderer->dictionarySymbolStyle(), declared);
        QTRY_COMPARE_WITH_TIMEOUT(declared->loadStatus(), QmlEnums::LoadStatus::LoadStatusLoaded, 10000);

        // Overrides read back as text and always announce themselves; the text flags compare.
        QSignalSpy overrides(renderer, &QmlDictionaryRenderer::symbologyFieldOverridesChanged);
        QSignalSpy textVisible(renderer, &QmlDictionaryRenderer::textVisibleChanged);
        renderer->setTextFieldOverrides({ { "label", 5 } });
        QCOMPARE(renderer->textFieldOverrides().value("label"), QVariant(QStringLiteral("5")));
        // Writes back the very same map, and the signal still comes once. textVisible behaves
        // otherwise: it is already true, so setting true is silent.
        renderer->setSymbologyFieldOverrides(renderer->symbologyFieldOverrides());
        QCOMPARE(overrides.count(), 1);
        renderer->setTextVisible(true);
        QCOMPARE(textVisible.count(), 0);

        // A feature's symbol: the style's field "kind" read from the feature's "type", "ring" from its own.
        auto attributes = std::make_shared<QGVImpl::AttributeListImpl>();
        attributes->insertAttribute(QStringLiteral("type"), QStringLiteral("pin"));
        // A decoy: were the override ignored, this "road" would be read for the field "kind" and
        // road-major would take the place of the pin.
        attributes->insertAttribute(QStringLiteral("kind"), QStringLiteral("road"));
        attributes->insertAttribute(QStringLiteral("ring"), 1);
        // The feature shares this attribute list, so the later inserts change what the renderer
        // reads without building a new feature.
        const auto feature = std::make_shared<QGVImpl::FeatureImpl>(nullptr, attributes, nullptr);
        const auto impl = renderer->rtDictionaryRendererImplSP();
        const auto composite = std::dynamic_pointer_cast<QGVImpl::CompositeSymbolImpl>(impl->symbol(feature));
        QVERIFY(composite);
        QCOMPARE(composite->symbols()->size(), 2);
        // Index 1 is the second matching rule, pin-ring with size 20, so the parts follow the rule
        // order here as well.
        QCOMPARE(composite->symbols()->at(1)->toJsonObject().value("size").toDouble(), 20.0);
        // Leaving "ring" out by an empty override gives the pin alone; nothing matching gives no symbol.
        renderer->setSymbologyFieldOverrides({ { "kind", "type" }, { "ring", "" } });
        // With only one rule met the pin comes back by itself and not inside a composite.
        QCOMPARE(int(impl->symbol(feature)->symbolType()), 2);
        // Inserting under an existing name replaces the value. "lake" meets no rule and "ring" is
        // still left out, so there is no symbol at all.
        attributes->insertAttribute(QStringLiteral("type"), QStringLiteral("lake"));
        QVERIFY(!impl->symbol(feature));

        // Handed out by the core: one style wrapper on every read while it lives; the factory's kind.
        auto coreRenderer = std::make_shared<QGVImpl::DictionaryRendererImpl>();
        coreRenderer->setDictionarySymbolStyle(std::make_shared<QGVImpl::DictionarySymbolStyleImpl>());
        std::unique_ptr<QmlRenderer> handed(QmlRendererFactory::create(coreRenderer));
        auto *dictionary = qobject_cast<QmlDictionaryRenderer *>(handed.get());
        QVERIFY(dictionary);
        // This style was made in the core and has no QML object yet, so the first read creates the
        // wrapper and the second must return the same one.
        QmlDictionarySymbolStyle *style = dictionary->dictionarySymbolStyle();
        QVERIFY(style);
        QCOMPARE(dictionary->dictionarySymbolStyle(), style);
        QCOMPARE(QQmlEngine::objectOwnership(style), QQmlEngine::JavaScriptOwnership);
        // The wrapper belongs to the JavaScript engine but no script holds it, so the test deletes
        // it. The renderer has to cope with its wrapper being gone before itself.
        delete style;
        dictionary->setDictionarySymbolStyle(nullptr);
        QVERIFY(!dictionary->dictionarySymbolStyle());

        // A clone names the same style file and opens it itself when first asked for a symbol.
        attributes->insertAttribute(QStringLiteral("type"), QStringLiteral("pin"));
        std::unique_ptr<QmlRenderer> clone(renderer->clone());
        auto *cloned = qobject_cast<QmlDictionaryRenderer *>(clone.get());
        // Equal although each has its own style object: equality doesn't ask for the same style
        // instance.
        QVERIFY(cloned && cloned->equals(renderer));
        QCOMPARE(cloned->symbologyFieldOverrides().value("kind"), QVariant(QStringLiteral("type")));
        const auto clonedImpl = cloned->rtDictionaryRendererImplSP();
        QVERIFY(clonedImpl->dictionarySymbolStyle() != impl->dictionarySymbolStyle());
        // The clone's style isn't loaded yet, so the first request gives no symbol and starts the
        // load. The wait below asks again and again while events run, until the symbol is there.
        QVERIFY(!clonedImpl->symbol(feature));
        QTRY_VERIFY_WITH_TIMEOUT(clonedImpl->symbol(feature), 10000);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included below it; without
// that the test slots would not be linked in.
QTEST_MAIN(tst_SymbolStyles)
#include "tst_symbolstyles.moc"
