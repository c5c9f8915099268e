/*
 * Drives a LocatorTaskImpl against small SQLite address files that the tests build themselves with
 * the sqlite3 program. One shared file is made before the tests run; the tests then load their own
 * task on it, start an operation and read the answer from the second argument of its completion
 * signal, caught by a QSignalSpy. Expected scores are worked out by hand from shared tokens, while
 * projected coordinates and distances are compared with cs2cs and GeodSolve. The cases also cover
 * suggestions, cancelling, a task that is not loaded, files that must fail to load, and text full
 * of query syntax.
 */
#include "CoreScheduler.h"
#include "ErrorImpl.h"
#include "GeocodeParametersImpl.h"
#include "GeocodeResultImpl.h"
#include "GeometryImpl.h"
#include "LocatorAttributeImpl.h"
#include "LocatorInfoImpl.h"
#include "LocatorTaskImpl.h"
#include "PointImpl.h"
#include "ReverseGeocodeParametersImpl.h"
#include "SpatialReferenceImpl.h"
#include "SuggestParametersImpl.h"
#include "SuggestResultImpl.h"
#include "TaskWatcherImpl.h"
#include "TestFiles.h"
#include "TestPaths.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace QGVImpl;
using Qelvo::TerrikRuntime::LoadStatus;

namespace {

// Runs the sqlite3 program on a database with the script on its standard input; its standard error.
QString runSqlite(const QString &database, const QString &script)
{
    // With -bail sqlite3 stops at the first failing statement, so the text returned is about that
    // statement and not about later ones that depended on it. An empty string means nothing was
    // written to standard error.
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-bail"), database });
    if (!process.waitForStarted(10000))
        return QStringLiteral("sqlite3 did not start");
    process.write(script.toUtf8());
    // Closing the channel gives sqlite3 its end of input. Without it the program would go on
    // waiting for more script and waitForFinished would run to its 60 second limit.
    process.closeWriteChannel();
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardError()).trimmed();
}

// A locator file made from the CSV of made-up addresses, with a locator_info table.
QString makeLocator(const QString &folder, const QString &fileName = QStringLiteral("coast.sqlite"))
{
    // The file name must be new in the folder: on an existing locator the first CREATE TABLE would
    // fail and -bail would drop the rest of the script.
    const QString path = folder + QLatin1Char('/') + fileName;
    // The table is created before the import so that the columns get their types: x and y become
    // numbers through REAL affinity. As the table already exists, --skip 1 is needed to keep the
    // CSV's heading line from becoming a row. The import stores an empty field as an empty string,
    // not NULL, hence the two UPDATE statements. The dot-command needs a line of its own, so the
    // line breaks around it matter.
    const QString script = QStringLiteral(
        "CREATE TABLE addresses(id INTEGER PRIMARY KEY, label TEXT NOT NULL, house TEXT, street TEXT, city "
        "TEXT,"
        " region TEXT, postal TEXT, country TEXT, category TEXT, x REAL NOT NULL, y REAL NOT NULL,"
        " route_x REAL, route_y REAL);\n"
        ".import --csv --skip 1 '%1' addresses\n"
        "UPDATE addresses SET route_x = NULL, route_y = NULL WHERE route_x = '';\n"
        "UPDATE addresses SET house = NULL WHERE house = '';\n"
        "CREATE TABLE locator_info(key TEXT PRIMARY KEY, value TEXT);\n"
        "INSERT INTO locator_info VALUES ('name', 'Coast addresses'), ('description', 'Made-up addresses'),"
        " ('version', '1.2');\n")
                               .arg(TestPaths::testData() + QStringLiteral("/locator_addresses.csv"));
    const QString error = runSqlite(path, script);
    // A failed script is only logged and the path is returned all the same; the caller finds out
    // through its own checks on the file or the loaded task.
    if (!error.isEmpty())
        qWarning() << error;
    return path;
}

// Runs a reference tool with the input on its standard input and returns the numbers it prints, in
// order. The list is empty if the tool cannot be started, which callers take as the sign to skip.
// A printed word that is not a number becomes 0, so callers pick values by position.
QList<double> toolNumbers(const QString &program, const QStringList &arguments, const QString &input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return {};
    process.write(input.toLatin1());
    process.closeWriteChannel();
    process.waitForFinished(60000);
    QList<double> numbers;
    const QString text = QString::fromLatin1(process.readAllStandardOutput());
    for (const QString &word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        numbers.append(word.toDouble());
    return numbers;
}

} // namespace

// QtTest runs the private slots as tests and pairs a slot with its table through the _data suffix,
// so the two names must change together. As the class is declared in a .cpp file, its moc output
// has to be included at the end of that file.
class TestLocator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loadsLocatorInfo();
    void geocodesText();
    void filters_data();
    void filters();
    void projectsOutput();
    void geocodesSearchValues();
    void reverseGeocodes();
    void suggests();
    void suggestsAsTextChanges();
    void cancelsByTaskId();
    void reportsWhenNotLoaded();
    void failsToLoad_data();
    void failsToLoad();
    void hostileText();

private:
    // The helpers sit outside the slots section, otherwise they would count as slots too.
    std::shared_ptr<LocatorTaskImpl> loaded(const QString &path);
    LocatorTaskImpl::GeocodeResults geocode(LocatorTaskImpl &task, const QString &text,
        const std::shared_ptr<GeocodeParametersImpl> &parameters = nullptr);

    // Lives as long as the test object and removes the files with it. The tests share this folder,
    // so a new file needs a name no other test uses, and "missing.sqlite" must stay uncreated for
    // failsToLoad.
    QTemporaryDir m_folder;
    QString m_path;
};

// Runs once before the other tests. A failure here stops the run, as the tests that load m_path
// could not work without it.
void TestLocator::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_path = makeLocator(m_folder.path());
    QVERIFY(QFileInfo::exists(m_path));
}

// Starts the load and runs the event loop until the status is no longer Loading. The task is
// returned whether the load worked or not, so a test that cares checks loadStatus itself. QVERIFY
// cannot be used here because it leaves the function with a plain return, and this one returns a
// value.
std::shared_ptr<LocatorTaskImpl> TestLocator::loaded(const QString &path)
{
    auto task = std::make_shared<LocatorTaskImpl>(QUrl::fromLocalFile(path));
    task->load();
    if (!QTest::qWaitFor([&]() { return task->loadStatus() != LoadStatus::LoadStatusLoading; }, 10000))
        qWarning("The locator did not end loading");
    return task;
}

// Turns the asynchronous call into a blocking one for the tests. An empty list can mean no match,
// an invalid watcher or a timeout, so tests that expect results check for a non-empty list or
// compare the labels.
LocatorTaskImpl::GeocodeResults TestLocator::geocode(
    LocatorTaskImpl &task, const QString &text, const std::shared_ptr<GeocodeParametersImpl> &parameters)
{
    // The spy is connected before the request starts, so a completion cannot slip past it.
    QSignalSpy completed(&task, &LocatorTaskImpl::geocodeCompleted);
    auto watcher = task.geocodeWithParameters(text, parameters);
    if (!watcher->isValid() || !completed.wait(10000))
        return {};
    return completed.first().at(1).value<LocatorTaskImpl::GeocodeResults>();
}

void TestLocator::loadsLocatorInfo()
{
    auto task = loaded(m_path);
    QCOMPARE(task->loadStatus(), LoadStatus::LoadStatusLoaded);
    const auto info = task->locatorInfo();
    QVERIFY(info);
    QCOMPARE(info->name(), QStringLiteral("Coast addresses"));
    QCOMPARE(info->description(), QStringLiteral("Made-up addresses"));
    QCOMPARE(info->version(), QStringLiteral("1.2"));
    // The file's locator_info has no srid entry, so this is the default reference and not a value
    // read from the table.
    QCOMPARE(info->spatialReference()->wkid(), 4326);
    QStringList search;
    for (const auto &attribute : info->searchAttributes()) {
        search.append(attribute->name());
        QCOMPARE(attribute->type(), 10);
    }
    // The loop above also passes for an empty list; the count makes sure there were attributes to
    // check.
    QCOMPARE(search.size(), 8);
    QVERIFY(search.contains(QStringLiteral("street")));
    QCOMPARE(info->resultAttributes().size(), 9);
    QCOMPARE(info->resultAttributes().last()->name(), QStringLiteral("distance"));
    QCOMPARE(info->resultAttributes().last()->type(), 6);
    QVERIFY(info->isSupportsAddresses());
    QVERIFY(info->isSupportsSuggestions());
    QVERIFY(info->isSupportsPoi());
    QVERIFY(!info->isSupportsIntersections());

    // Without locator_info: the file's base name and WGS 84.
    const QString bare = m_folder.filePath(QStringLiteral("bare.sqlite"));
    // The table leaves out route_x and route_y, so a successful load below also shows that these
    // two columns are optional. Its single row has no category, which goes with the missing POI
    // support checked at the end.
    QCOMPARE(
        runSqlite(bare,
            QStringLiteral("CREATE TABLE addresses(id INTEGER PRIMARY KEY, label TEXT NOT NULL, house TEXT,"
                           " street TEXT, city TEXT, region TEXT, postal TEXT, country TEXT, category TEXT,"
                           " x REAL NOT NULL, y REAL NOT NULL);"
                           "INSERT INTO addresses(label, x, y) VALUES ('1 Bare Lane', 1, 2);")),
        QString());
    auto bareTask = loaded(bare);
    QCOMPARE(bareTask->loadStatus(), LoadStatus::LoadStatusLoaded);
    QCOMPARE(bareTask->locatorInfo()->name(), QStringLiteral("bare"));
    QCOMPARE(bareTask->locatorInfo()->spatialReference()->wkid(), 4326);
    QVERIFY(!bareTask->locatorInfo()->isSupportsPoi());
}

void TestLocator::geocodesText()
{
    auto task = loaded(m_path);
    auto results = geocode(*task, QStringLiteral("4 Mill Street Westport"));
    QVERIFY(!results.isEmpty());
    QCOMPARE(results.first()->label(), QStringLiteral("4 Mill Street Westport"));
    // Scores are twice the shared tokens over the tokens of text and label together, as a
    // percentage. Here all four tokens are shared: 2*4/(4+4) gives 100.
    QCOMPARE(results.first()->score(), 100.0);
    QVERIFY(!results.first()->extent());
    QVERIFY(!results.first()->inputLocation());
    QCOMPARE(results.first()->displayLocation()->x(), -9.515);
    QCOMPARE(results.first()->displayLocation()->y(), 53.799);
    // This address has empty route fields in the CSV, which makeLocator turned into NULL; such a
    // row must give no route location instead of a point at 0, 0.
    QVERIFY(!results.first()->routeLocation());
    QCOMPARE(results.first()->attributes().value(QStringLiteral("street")).toString(),
        QStringLiteral("Mill Street"));
    // The search gave no location to measure from, so the attribute is left out, not set to 0.
    QVERIFY(!results.first()->attributes().contains(QStringLiteral("distance")));

    // "harbour road": 2 tokens; the exact label 100, a four-token label 2*2/(2+4), a three-token one with one
    // shared token 2*1/(2+3), a four-token one with one 2*1/(2+4). Case and punctuation do not matter.
    results = geocode(*task, QStringLiteral("HARBOUR, road"));
    QStringList labels;
    for (const auto &result : results)
        labels.append(result->label());
    QCOMPARE(labels,
        QStringList({ QStringLiteral("Harbour Road"), QStringLiteral("12 Harbour Road Westport"),
            QStringLiteral("Harbour Museum Eastby"), QStringLiteral("20 Long Road Eastby") }));
    QCOMPARE(results.at(0)->score(), 100.0);
    // Two thirds has no exact decimal form, so the score is compared to two decimals: 66.666...
    // times 100 rounds to 6667.
    QCOMPARE(qRound(results.at(1)->score() * 100), 6667);
    QCOMPARE(results.at(1)->routeLocation()->x(), -9.5201);
    QCOMPARE(results.at(1)->attributes().value(QStringLiteral("score")).toDouble(), results.at(1)->score());
    QCOMPARE(results.at(2)->score(), 40.0);
    QCOMPARE(qRound(results.at(3)->score() * 100), 3333);
    // No spelling tolerance: "harbourview" is a token of its own.
    QVERIFY(!labels.contains(QStringLiteral("Harbourview Cafe")));

    // A token no label has still counts in the text's tokens: 2*2/(3+2).
    results = geocode(*task, QStringLiteral("harbour road nowhere"));
    QVERIFY(!results.isEmpty());
    QCOMPARE(results.first()->label(), QStringLiteral("Harbour Road"));
    QCOMPARE(results.first()->score(), 80.0);

    // A shorter list is the head of the whole order.
    auto firstTwo = std::make_shared<GeocodeParametersImpl>();
    firstTwo->setMaxResults(2);
    results = geocode(*task, QStringLiteral("HARBOUR, road"), firstTwo);
    // The macro leaves the test on a mismatch, so the size check also protects the at() calls
    // below it.
    QCOMPARE(results.size(), 2);
    QCOMPARE(results.at(0)->label(), labels.at(0));
    QCOMPARE(results.at(1)->label(), labels.at(1));

    // Equal scores fall back to the distance to the preferred location, then the id.
    auto parameters = std::make_shared<GeocodeParametersImpl>();
    results = geocode(*task, QStringLiteral("road"), parameters);
    // With one token, "Harbour Road" scores 2*1/(1+2), about 66.7, and both four-token labels
    // score 2*1/(1+4), which is 40. The last two are the tie that the rest of the test needs.
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(1)->label(), QStringLiteral("12 Harbour Road Westport"));
    QCOMPARE(results.at(1)->score(), results.at(2)->score());
    parameters->setPreferredSearchLocation(
        std::make_shared<PointImpl>(-8.0, 53.0, SpatialReferenceImpl::wgs84()));
    results = geocode(*task, QStringLiteral("road"), parameters);
    // "Harbour Road" stays first, since distance only decides between equal scores. The two tied
    // labels change places because the Eastby address is nearer to the given point.
    QCOMPARE(results.at(0)->label(), QStringLiteral("Harbour Road"));
    QCOMPARE(results.at(1)->label(), QStringLiteral("20 Long Road Eastby"));
}

// The rows all search for "Harbour Road", whose unfiltered scores are 100, 66.67, 40 and 33.33 in
// the order of the list below. The expected labels are slices of that list, so a filter may drop
// results but must keep their order.
void TestLocator::filters_data()
{
    QTest::addColumn<double>("minScore");
    QTest::addColumn<int>("maxResults");
    QTest::addColumn<QString>("countryCode");
    QTest::addColumn<QStringList>("categories");
    QTest::addColumn<QStringList>("labels");

    const QStringList all = { QStringLiteral("Harbour Road"), QStringLiteral("12 Harbour Road Westport"),
        QStringLiteral("Harbour Museum Eastby"), QStringLiteral("20 Long Road Eastby") };
    QTest::newRow("none") << 0.0 << 10 << QString() << QStringList() << all;
    // The explicit QStringList keeps the cell's type equal to the column's; QtTest checks the type
    // when the row is filled. A minimum of 50 leaves the scores 100 and 66.67.
    QTest::newRow("minScore") << 50.0 << 10 << QString() << QStringList() << QStringList(all.mid(0, 2));
    QTest::newRow("maxResults") << 0.0 << 3 << QString() << QStringList() << QStringList(all.mid(0, 3));
    // A maximum of 0 means no limit, not an empty result.
    QTest::newRow("no limit") << 0.0 << 0 << QString() << QStringList() << all;
    // The code is given in lower case here and in upper case in the last row; both have to match
    // the same addresses.
    QTest::newRow("countryCode") << 0.0 << 10 << QStringLiteral("ie") << QStringList()
                                 << QStringList(all.mid(2));
    QTest::newRow("categories") << 0.0 << 10 << QString() << QStringList({ QStringLiteral("MUSEUM") })
                                << QStringList(all.mid(2, 1));
    // The filters are combined: the country leaves the two Eastby addresses with 40 and 33.33, and
    // the minimum of 50 then removes both.
    QTest::newRow("together") << 50.0 << 10 << QStringLiteral("IE") << QStringList() << QStringList();
}

// The types given to QFETCH must be those of the columns in filters_data, or QtTest aborts the
// test.
void TestLocator::filters()
{
    QFETCH(double, minScore);
    QFETCH(int, maxResults);
    QFETCH(QString, countryCode);
    QFETCH(QStringList, categories);
    QFETCH(QStringList, labels);

    auto task = loaded(m_path);
    auto parameters = std::make_shared<GeocodeParametersImpl>();
    parameters->setMinScore(minScore);
    parameters->setMaxResults(maxResults);
    parameters->setCountryCode(countryCode);
    parameters->setCategories(categories);
    QStringList got;
    for (const auto &result : geocode(*task, QStringLiteral("Harbour Road"), parameters))
        got.append(result->label());
    QCOMPARE(got, labels);
}

void TestLocator::projectsOutput()
{
    auto task = loaded(m_path);
    auto parameters = std::make_shared<GeocodeParametersImpl>();
    parameters->setOutputSpatialReference(SpatialReferenceImpl::webMercator());
    parameters->setResultAttributeNames({ QStringLiteral("city") });
    const auto results = geocode(*task, QStringLiteral("12 Harbour Road Westport"), parameters);
    QVERIFY(!results.isEmpty());
    const auto location = results.first()->displayLocation();
    QCOMPARE(location->spatialReference()->wkid(), 3857);
    // EPSG:4326 has latitude first, so the input is 53.8 -9.52, the reverse of the x, y order used
    // by PointImpl. Six decimals keep the rounding of the printed text far below the 0.001
    // tolerance used in the comparison.
    const QList<double> peer = toolNumbers(QStringLiteral("cs2cs"),
        { QStringLiteral("-f"), QStringLiteral("%.6f"), QStringLiteral("EPSG:4326"),
            QStringLiteral("EPSG:3857") },
        QStringLiteral("53.8 -9.52\n"));
    // QSKIP leaves the whole function, so the checks after it run only where cs2cs can be started.
    if (peer.size() < 2)
        QSKIP("cs2cs is not available");
    QVERIFY2(qAbs(location->x() - peer.at(0)) < 0.001, qPrintable(QString::number(location->x(), 'f', 6)));
    QVERIFY2(qAbs(location->y() - peer.at(1)) < 0.001, qPrintable(QString::number(location->y(), 'f', 6)));
    // Naming result attributes replaces the full set: even the score attribute is gone, while
    // results keep their label and location.
    QCOMPARE(results.first()->attributes().keys(), QStringList({ QStringLiteral("city") }));

    // The search area is taken in the locator's spatial reference: a Web Mercator envelope around Eastby.
    auto area = GeometryImpl::fromJson(QStringLiteral(
        R"({"type": "envelope", "xMin": -895000, "yMin": 6960000, "xMax": -885000, "yMax": 6990000, "spatialReference": {"wkid": 3857}})"));
    QVERIFY(area);
    parameters = std::make_shared<GeocodeParametersImpl>();
    // In degrees the envelope spans about 8.04 to 7.95 west and 52.88 to 53.04 north. Compared
    // without projecting, its numbers in the millions would hold no address at all.
    parameters->setSearchArea(area);
    const auto inArea = geocode(*task, QStringLiteral("Harbour Road"), parameters);
    QStringList labels;
    for (const auto &result : inArea)
        labels.append(result->label());
    QCOMPARE(labels,
        QStringList({ QStringLiteral("Harbour Museum Eastby"), QStringLiteral("20 Long Road Eastby") }));
}

// Values are matched against the named columns and not the label: the expected first label does
// not contain "road", yet it scores 100. The key "unknown" names no column and must not lower that
// score.
void TestLocator::geocodesSearchValues()
{
    auto task = loaded(m_path);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::geocodeCompleted);
    QSignalSpy errors(task.get(), &LocatorTaskImpl::errorOccurred);
    task->geocodeWithSearchValues({ { QStringLiteral("street"), QStringLiteral("harbour road") },
        { QStringLiteral("city"), QStringLiteral("Eastby") },
        { QStringLiteral("unknown"), QStringLiteral("x") } });
    QVERIFY(completed.wait(10000));
    // takeFirst empties the spy, so the next wait and takeFirst deal with the next request and not
    // with this one.
    auto results = completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QVERIFY(!results.isEmpty());
    QCOMPARE(results.first()->label(), QStringLiteral("Harbour Museum Eastby"));
    QCOMPARE(results.first()->score(), 100.0);

    // Values naming no column, and no values: an empty result, not an error.
    task->geocodeWithSearchValues({ { QStringLiteral("nothing"), QStringLiteral("harbour") } });
    QVERIFY(completed.wait(10000));
    QVERIFY(completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>().isEmpty());
    task->geocode(QString());
    QVERIFY(completed.wait(10000));
    QVERIFY(completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>().isEmpty());
    // The spy has watched all three requests, so this also covers the first one with its unknown
    // key.
    QCOMPARE(errors.count(), 0);
}

void TestLocator::reverseGeocodes()
{
    auto task = loaded(m_path);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::reverseGeocodeCompleted);
    // A little south-east of 4 Mill Street.
    auto near = std::make_shared<PointImpl>(-9.5149, 53.7989, SpatialReferenceImpl::wgs84());
    task->reverseGeocode(near);
    QVERIFY(completed.wait(10000));
    auto results = completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>();
    // No parameters were given, and the default is a single result, the nearest.
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first()->label(), QStringLiteral("4 Mill Street Westport"));
    QCOMPARE(results.first()->score(), 100.0);
    // Comparing shared pointers compares addresses: the result must hand back the very point
    // object that was passed in, not an equal copy.
    QCOMPARE(results.first()->inputLocation(), near);
    const double distance = results.first()->attributes().value(QStringLiteral("distance")).toDouble();
    // GeodSolve -i takes latitude and longitude of both points and prints two azimuths and then
    // the distance in metres, hence index 2. The points are about 13 m apart, so the 0.5 percent
    // tolerance is some 6 cm.
    const QList<double> peer = toolNumbers(QStringLiteral("GeodSolve"), { QStringLiteral("-i") },
        QStringLiteral("53.7989 -9.5149 53.799 -9.515\n"));
    if (peer.size() < 3)
        QSKIP("GeodSolve is not available");
    QVERIFY2(qAbs(distance - peer.at(2)) <= peer.at(2) * 0.005, qPrintable(QString::number(distance)));

    // More results, nearest first; a distance limit; a category filter; a point with no spatial reference.
    auto parameters = std::make_shared<ReverseGeocodeParametersImpl>();
    parameters->setMaxResults(3);
    task->reverseGeocodeWithParameters(std::make_shared<PointImpl>(-8.0, 53.0), parameters);
    QVERIFY(completed.wait(10000));
    results = completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QCOMPARE(results.size(), 3);
    QCOMPARE(results.at(0)->label(), QStringLiteral("Harbour Museum Eastby"));
    QCOMPARE(results.at(1)->label(), QStringLiteral("20 Long Road Eastby"));
    // The same point with the maximum still at 3 now gives 2 results, so it is the distance limit
    // that removes the third.
    parameters->setMaxDistance(5000);
    task->reverseGeocodeWithParameters(std::make_shared<PointImpl>(-8.0, 53.0), parameters);
    QVERIFY(completed.wait(10000));
    QCOMPARE(completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>().size(), 2);
    // The parameters object is reused, so the limit has to be lifted before the category is
    // tested; 0 means no limit.
    parameters->setMaxDistance(0);
    parameters->setFeatureTypes({ QStringLiteral("cafe") });
    task->reverseGeocodeWithParameters(std::make_shared<PointImpl>(-8.0, 53.0), parameters);
    QVERIFY(completed.wait(10000));
    results = completed.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first()->label(), QStringLiteral("Harbourview Cafe"));
}

void TestLocator::suggests()
{
    auto task = loaded(m_path);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::suggestCompleted);
    task->suggest(QStringLiteral("harb"), nullptr);
    QVERIFY(completed.wait(10000));
    auto suggestions = completed.takeFirst().at(1).value<LocatorTaskImpl::SuggestResults>();
    QStringList labels;
    for (const auto &suggestion : suggestions)
        labels.append(suggestion->label());
    // Every label with a token starting "harb"; at most five.
    QCOMPARE(labels.size(), 4);
    QVERIFY(labels.contains(QStringLiteral("Harbourview Cafe")));
    QCOMPARE(labels.first(), QStringLiteral("Harbour Road"));

    task->suggest(QStringLiteral("westport muse"), nullptr);
    QVERIFY(completed.wait(10000));
    suggestions = completed.takeFirst().at(1).value<LocatorTaskImpl::SuggestResults>();
    QVERIFY(suggestions.size() >= 2);
    // The last word is matched as a prefix, so "muse" finds "museum". A collection stands for a
    // group of rows and comes before the single addresses.
    QCOMPARE(suggestions.at(0)->label(), QStringLiteral("Museum"));
    QVERIFY(suggestions.at(0)->isCollection());
    QCOMPARE(suggestions.at(1)->label(), QStringLiteral("Westport Museum"));

    QSignalSpy geocoded(task.get(), &LocatorTaskImpl::geocodeCompleted);
    // A suggestion is resolved to its own row instead of being searched as text: other labels
    // share a token with "Westport Museum", but one result comes back.
    task->geocodeWithSuggestResult(suggestions.at(1));
    QVERIFY(geocoded.wait(10000));
    auto results = geocoded.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QCOMPARE(results.size(), 1);
    QCOMPARE(results.first()->label(), QStringLiteral("Westport Museum"));
    QCOMPARE(results.first()->score(), 100.0);

    // The collection: its rows by distance to the preferred location.
    auto parameters = std::make_shared<GeocodeParametersImpl>();
    parameters->setPreferredSearchLocation(std::make_shared<PointImpl>(-8.0, 53.0));
    task->geocodeWithSuggestResultAndParameters(suggestions.at(0), parameters);
    QVERIFY(geocoded.wait(10000));
    results = geocoded.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>();
    QCOMPARE(results.size(), 2);
    // The word "westport" typed for the suggestion does not narrow the collection, as the museum
    // in Eastby is among its rows and comes first.
    QCOMPARE(results.first()->label(), QStringLiteral("Harbour Museum Eastby"));

    // A key this locator did not make gives nothing.
    task->geocodeWithSuggestResult(
        std::make_shared<SuggestResultImpl>(QStringLiteral("x"), QStringLiteral("row:x"), false));
    QVERIFY(geocoded.wait(10000));
    QVERIFY(geocoded.takeFirst().at(1).value<LocatorTaskImpl::GeocodeResults>().isEmpty());
}

void TestLocator::suggestsAsTextChanges()
{
    auto task = loaded(m_path);
    // A short delay keeps the test quick. The two texts that follow are set without running the
    // event loop in between, so the timer cannot fire for the first one.
    task->setSuggestTimerThreshold(20);
    QSignalSpy done(task.get(), &LocatorTaskImpl::automaticSuggestCompleted);
    QSignalSpy progress(task.get(), &LocatorTaskImpl::suggestInProgressChanged);
    task->setSuggestSearchText(QStringLiteral("mill"));
    // A newer text before the timer fires: only its answer arrives.
    task->setSuggestSearchText(QStringLiteral("long"));
    QVERIFY(done.wait(10000));
    QCOMPARE(done.count(), 1);
    QCOMPARE(task->suggestResults().size(), 1);
    QCOMPARE(task->suggestResults().first()->label(), QStringLiteral("20 Long Road Eastby"));
    QVERIFY(!task->isSuggestInProgress());
    // One change to in progress and one back. A request for the dropped text "mill" would have
    // added more.
    QCOMPARE(progress.count(), 2);

    // A newer text while a request runs drops the running answer.
    CoreScheduler::hold();
    task->setSuggestSearchText(QStringLiteral("mill"));
    // The request for "mill" has to be under way before the text changes again, otherwise this
    // would repeat the timer case above. The hold is there to keep it from finishing until the new
    // text is set.
    QTRY_VERIFY_WITH_TIMEOUT(task->isSuggestInProgress(), 10000);
    task->setSuggestSearchText(QStringLiteral("westport mus"));
    CoreScheduler::release();
    // One completion from the first part plus one from here. If the dropped answer were reported
    // as well, the count would go past 2 and the label check could see the wrong list.
    QTRY_COMPARE_WITH_TIMEOUT(done.count(), 2, 10000);
    QCOMPARE(task->suggestResults().first()->label(), QStringLiteral("Museum"));

    // An empty text completes at once with none.
    task->setSuggestSearchText(QString());
    // There is no wait before this check on purpose: the completion must be signalled from within
    // setSuggestSearchText.
    QCOMPARE(done.count(), 3);
    QVERIFY(task->suggestResults().isEmpty());
}

void TestLocator::cancelsByTaskId()
{
    auto task = loaded(m_path);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::geocodeCompleted);
    auto watcher = task->geocode(QStringLiteral("Harbour Road"));
    QSignalSpy ended(watcher.get(), &TaskWatcherImpl::taskCompleted);
    QVERIFY(task->cancelTask(watcher->taskId()));
    // The watcher may complete during cancelTask itself, and wait() only notices signals that
    // arrive after it is called, so the count is looked at first.
    QVERIFY(ended.count() == 1 || ended.wait(10000));
    // Cancelling is reported as done once: a task that has ended gives false, just like an id that
    // was never in use.
    QVERIFY(!task->cancelTask(watcher->taskId()));
    QVERIFY(!task->cancelTask(QUuid::createUuid()));
    // The next one still completes, and the cancelled one never does.
    task->geocode(QStringLiteral("Harbour Road"));
    QVERIFY(completed.wait(10000));
    // The spy has been connected since before the cancelled request, so a completion from that one
    // would make the count 2.
    QCOMPARE(completed.count(), 1);
}

// Builds the task directly, as the loaded() helper would call load(). The file itself is good, so
// the missing load is the sole cause of the error.
void TestLocator::reportsWhenNotLoaded()
{
    LocatorTaskImpl task(QUrl::fromLocalFile(m_path));
    QSignalSpy errors(&task, &LocatorTaskImpl::errorOccurred);
    QSignalSpy completed(&task, &LocatorTaskImpl::geocodeCompleted);
    task.geocode(QStringLiteral("Harbour Road"));
    QVERIFY(completed.wait(10000));
    // The failure comes first, then the empty completion.
    QCOMPARE(errors.count(), 1);
    QVERIFY(completed.first().at(1).value<LocatorTaskImpl::GeocodeResults>().isEmpty());
}

// The kind selects the branch in failsToLoad that prepares the file and also gives the file its
// name. The message is a fragment to be found in the error text, not the whole of it.
void TestLocator::failsToLoad_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "missing"
                             << "Locator file not found";
    QTest::newRow("not sqlite") << "text"
                                << "The locator file is not an SQLite file";
    QTest::newRow("no table") << "empty"
                              << "The locator file has no addresses table";
    QTest::newRow("no x") << "nox"
                          << "lacks the columns: x";
    QTest::newRow("damaged") << "damaged"
                             << "locator file";
    QTest::newRow("bad srid") << "srid"
                              << "srid";
    QTest::newRow("scheme") << "ftp"
                            << "Unsupported locator URL: ftp://127.0.0.1/coast.sqlite";
}

// For "missing" no branch applies, so the path points at a file that does not exist. The other
// kinds prepare their file, or replace the URL, before the task is created.
void TestLocator::failsToLoad()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_folder.filePath(kind + QStringLiteral(".sqlite"));
    QUrl url = QUrl::fromLocalFile(path);
    if (kind == QLatin1String("text")) {
        TestFiles::writeFile(path, "id,label\n1,not a database file at all, just text\n");
    } else if (kind == QLatin1String("empty")) {
        QCOMPARE(runSqlite(path, QStringLiteral("CREATE TABLE other(a);")), QString());
    } else if (kind == QLatin1String("nox")) {
        QCOMPARE(runSqlite(path,
                     QStringLiteral(
                         "CREATE TABLE addresses(id INTEGER PRIMARY KEY, label TEXT, house TEXT, street TEXT,"
                         " city TEXT, region TEXT, postal TEXT, country TEXT, category TEXT, y REAL);")),
            QString());
    } else if (kind == QLatin1String("damaged")) {
        // A real locator with its pages past the header overwritten.
        const QString source = makeLocator(m_folder.path(), QStringLiteral("to-damage.sqlite"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        // The first 100 bytes are the SQLite database header and stay intact, so the file still
        // starts like a real database and the load has to fail further on than in the "not sqlite"
        // row. From there each seventh byte is replaced.
        for (int i = 100; i < bytes.size(); i += 7)
            bytes[i] = char(0xA5);
        TestFiles::writeFile(path, bytes);
    } else if (kind == QLatin1String("srid")) {
        // The file name must be the kind plus ".sqlite", because the URL was already built from
        // that path. makeLocator writes no srid entry, so the INSERT below does not clash with the
        // primary key.
        const QString made = makeLocator(m_folder.path(), QStringLiteral("srid.sqlite"));
        QCOMPARE(runSqlite(made, QStringLiteral("INSERT INTO locator_info VALUES ('srid', '999999');")),
            QString());
    } else if (kind == QLatin1String("ftp")) {
        url = QUrl(QStringLiteral("ftp://127.0.0.1/coast.sqlite"));
    }
    LocatorTaskImpl task(url);
    task.load();
    QTRY_VERIFY_WITH_TIMEOUT(task.loadStatus() != LoadStatus::LoadStatusLoading, 10000);
    QCOMPARE(task.loadStatus(), LoadStatus::LoadStatusFailedToLoad);
    // The fragment may be in the main or the additional message, so both are joined and searched
    // together.
    const QString got
        = task.loadError()->message() + QLatin1Char(' ') + task.loadError()->additionalMessage();
    QVERIFY2(got.contains(message), qPrintable(got));
    QVERIFY(!task.locatorInfo());
}

void TestLocator::hostileText()
{
    // Text that would be SQL or FTS5 query syntax is only ever tokens.
    auto task = loaded(m_path);
    const QStringList texts
        = { QStringLiteral("harbour\" OR label:*"), QStringLiteral("'); DROP TABLE labels; --"),
              QStringLiteral("NEAR(harbour road) AND NOT"), QStringLiteral("*"), QStringLiteral("\"\"\"") };
    for (const QString &text : texts) {
        const auto results = geocode(*task, text);
        for (const auto &result : results)
            QVERIFY(result->score() > 0);
    }
    // The quote, colon and star only separate tokens, leaving "harbour", "or" and "label". Three
    // labels contain "harbour". Had OR and the star worked as syntax, the count would differ.
    QCOMPARE(geocode(*task, QStringLiteral("harbour\" OR label:*")).size(), 3);
    QSignalSpy completed(task.get(), &LocatorTaskImpl::suggestCompleted);
    task->suggest(QStringLiteral("\"har"), nullptr);
    QVERIFY(completed.wait(10000));
    // The leading quote is dropped and "har" is used as a prefix, which finds the same four labels
    // as "harb" does in suggests.
    QCOMPARE(completed.first().at(1).value<LocatorTaskImpl::SuggestResults>().size(), 4);
}

// Creates a QCoreApplication, which gives the tests the event loop that the spies, timers and
// processes need without requiring a display.
QTEST_GUILESS_MAIN(TestLocator)
#include "tst_locator.moc"
