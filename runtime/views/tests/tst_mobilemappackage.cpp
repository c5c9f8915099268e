/*
 * Exercises the mobile map package QML type and its utility object against real archives: loading,
 * refusing damaged or unsafe input, the direct-read check, unpacking, and bounds on time and size.
 * One fixture, built once as both a zip archive and a folder with the same files, serves the
 * tests, which write their own output under other names in the same temporary folder. Archives are
 * written by Python's zipfile, so the reader is checked against an independent writer. Loads and
 * unpacks finish asynchronously, so a test attaches its signal spies, starts the work, then runs
 * the event loop through a wait helper until the status settles. Package objects live until the
 * cleanup after the test, which also resets the test hooks.
 */
#include "GuiTicks.h"
#include "LayerContentImpl.h"
#include "LayerListImpl.h"
#include "MapFixtures.h"
#include "MapImpl.h"
#include "QmlError.h"
#include "QmlLayerListModel.h"
#include "QmlMap.h"
#include "QmlMobileMapPackage.h"
#include "QmlMobileMapPackageUtility.h"
#include "QmlTerrikItem.h"
#include "TestHooks.h"
#include "TestPython.h"
#include "TestQml.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using QGVImpl::TestHooks;
using LoadStatus = QmlEnums::LoadStatus;
using TaskStatus = QmlEnums::TaskStatus;
using Entries = QList<QPair<QString, QByteArray>>;

namespace {

// Every file below a folder with its bytes, by path relative to it.
QMap<QString, QByteArray> filesBelow(const QString &folder)
{
    // The map is sorted by path, so two trees compare equal whatever order the iterator visits
    // them in. A file that can't be opened is left out and shows up as a missing key; empty
    // folders don't show at all.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(folder).relativeFilePath(path), file.readAll());
    }
    return files;
}

} // namespace

// Qt Test runs initTestCase() once, then each test slot, once per row where a slot of the same
// name with _data exists. cleanup() follows each row, also when a check has failed and returned
// early.
class tst_MobileMapPackage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void loadsArchiveAndFolder_data();
    void loadsArchiveAndFolder();
    void damagedPackages_data();
    void damagedPackages();
    void pathIsFixedOnceLoaded();
    void directReadCheck();
    void unpackMatchesUnzip();
    void unpackRefusals_data();
    void unpackRefusals();
    void manyEntriesLoadInSeconds();
    void unpackedSizeIsBounded();

private:
    // A zip archive made by Python's zipfile of the given entries; empty when Python fails.
    QString zipWithPython(const QString &name, const QList<QPair<QString, QByteArray>> &entries);
    // The object stays owned by m_objects, so the pointer is good only until cleanup(). Null when
    // the QML could not be created.
    QmlMobileMapPackage *package(const QString &path);
    bool waitLoaded(QmlMobileMapPackage *package);
    // The caller doesn't own the result, which is why it isn't put in m_objects. Null when the QML
    // could not be created.
    QmlMobileMapPackageUtility *utility();
    bool waitUnpack(QmlMobileMapPackageUtility *utility);

    // Members are destroyed in reverse order: the objects go first, then their engine, and last
    // this folder with the files they may have open.
    QTemporaryDir m_dir;
    std::unique_ptr<QQmlEngine> m_engine;
    std::vector<std::unique_ptr<QObject>> m_objects;
    // Names and contents of the fixture in archive order. Both m_archive and m_folder are made
    // from it, and unpacked results are counted against it.
    QList<QPair<QString, QByteArray>> m_entries;
    QString m_archive;
    QString m_folder;
    // Raised for each archive of the damaged and refused rows, so that no row reuses the archive
    // or output folder of another.
    int m_made = 0;
};

QString tst_MobileMapPackage::zipWithPython(
    const QString &name, const QList<QPair<QString, QByteArray>> &entries)
{
    // Contents are staged in files named by index, for example "harbour.mmpk.entries/2" for the
    // third entry. A hostile entry name such as "../evil.txt" thus travels only as JSON text and
    // isn't used as a path here.
    const QString staging = m_dir.filePath(name + QStringLiteral(".entries"));
    QDir().mkpath(staging);
    QJsonArray list;
    for (int i = 0; i < entries.size(); ++i) {
        const QString file = staging + QStringLiteral("/%1").arg(i);
        if (!MapFixtures::writeFile(file, entries.at(i).second))
            return QString();
        list.append(QJsonArray { file, entries.at(i).first });
    }
    // ZipInfo keeps each name exactly as given (write() would tidy unsafe ones away).
    const QString archive = m_dir.filePath(name);
    QProcess python;
    // After -c, sys.argv[1] is the archive and sys.argv[2] the JSON list of [staged file, entry
    // name] pairs. Compression is passed explicitly because a ZipInfo built from a name alone
    // defaults to stored.
    python.start(TestPython::interpreter(),
        { QStringLiteral("-c"),
            QStringLiteral(
                "import json, sys, zipfile\n"
                "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                "    for path, name in json.loads(sys.argv[2]):\n"
                "        z.writestr(zipfile.ZipInfo(name), open(path, 'rb').read(), zipfile.ZIP_DEFLATED)\n"),
            archive, QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact)) });
    // waitForFinished() is also false when Python can't be started, so the exit code is looked at
    // only for a process that ended.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning().noquote() << python.readAllStandardError();
        return QString();
    }
    return archive;
}

QmlMobileMapPackage *tst_MobileMapPackage::package(const QString &path)
{
    QString errors;
    // The path is written into the QML source as a file URL, so it is already set when the caller
    // first sees the object. Nothing is loaded here; waitLoaded() does that.
    auto *object = qobject_cast<QmlMobileMapPackage *>(TestQml::create(*m_engine,
        QStringLiteral("import Qelvo.TerrikRuntime 100.4\nMobileMapPackage { path: '%1' }")
            .arg(QUrl::fromLocalFile(path).toString())
            .toUtf8(),
        &errors));
    if (!object)
        qWarning().noquote() << errors;
    m_objects.emplace_back(object);
    return object;
}

// Starts the load itself, so spies must be attached before the call. False means either a failed
// load or a timeout; tests that expect a failure therefore go on to check the load error.
bool tst_MobileMapPackage::waitLoaded(QmlMobileMapPackage *package)
{
    package->load();
    // Waiting for either end state lets a failed load return at once instead of using up the 20
    // seconds; the second condition then tells the two apart.
    return QTest::qWaitFor(
               [package] {
                   return package->loadStatus() == LoadStatus::LoadStatusLoaded
                       || package->loadStatus() == LoadStatus::LoadStatusFailedToLoad;
               },
               20000)
        && package->loadStatus() == LoadStatus::LoadStatusLoaded;
}

QmlMobileMapPackageUtility *tst_MobileMapPackage::utility()
{
    QString errors;
    // The utility is named in QML as a value, not created, so a throwaway object reads it into a
    // property. That reader is destroyed on return, while the utility it refers to lives on.
    std::unique_ptr<QObject> reader(TestQml::create(*m_engine,
        "import QtQml 2.15\nimport Qelvo.TerrikRuntime 100.4\nQtObject { property var u: "
        "MobileMapPackageUtility }",
        &errors));
    return reader ? qobject_cast<QmlMobileMapPackageUtility *>(reader->property("u").value<QObject *>())
                  : nullptr;
}

// Call it after unpack(). An operation refused at once has already left the in-progress state, so
// this returns true immediately; true means finished, not successful, and the caller must check
// which status it ended in.
bool tst_MobileMapPackage::waitUnpack(QmlMobileMapPackageUtility *utility)
{
    return QTest::qWaitFor(
        [utility] { return utility->unpackStatus() != TaskStatus::TaskStatusInProgress; }, 20000);
}

void tst_MobileMapPackage::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_engine = TestQml::newEngine();
    const QString gpkg = MapFixtures::writeGeoPackage(
        m_dir.filePath(QStringLiteral("data.gpkg")), QRectF(0, 0, 1000, 1000), { QPointF(500, 500) });
    // A result that isn't a .gpkg path is printed as the reason for the failure.
    QVERIFY2(gpkg.endsWith(QLatin1String(".gpkg")), qPrintable(gpkg));
    QFile geoPackage(gpkg);
    QVERIFY(geoPackage.open(QIODevice::ReadOnly));
    // The map document is given the bare name "harbour.gpkg" while the data is stored as
    // "maps/harbour.gpkg", so its layer loads only if the name is resolved beside the map rather
    // than at the package root. The second map has no layers, and the readme must survive
    // unpacking although loading ignores it.
    m_entries = {
        { QStringLiteral("package.json"),
            R"({"version": "1.2", "item": {"title": "Harbour", "description": "Quays and moorings",
                "snippet": "The harbour", "tags": ["port", "sea"]}, "maps": ["maps/harbour.json", "overview.json"]})" },
        { QStringLiteral("maps/harbour.json"), MapFixtures::mapDocument(QStringLiteral("harbour.gpkg")) },
        { QStringLiteral("maps/harbour.gpkg"), geoPackage.readAll() },
        { QStringLiteral("overview.json"), R"({"version": "1", "operationalLayers": []})" },
        { QStringLiteral("readme.txt"), "Not read by the package.\n" },
    };
    m_archive = zipWithPython(QStringLiteral("harbour.mmpk"), m_entries);
    QVERIFY(!m_archive.isEmpty());
    m_folder = m_dir.filePath(QStringLiteral("harbour"));
    for (const auto &entry : qAsConst(m_entries)) {
        // "maps/harbour.json" needs its folder made first. mkpath() also succeeds when the folder
        // exists, so repeating it for the next entry does no harm.
        QDir().mkpath(QFileInfo(m_folder + QLatin1Char('/') + entry.first).absolutePath());
        QVERIFY(MapFixtures::writeFile(m_folder + QLatin1Char('/') + entry.first, entry.second));
    }
}

void tst_MobileMapPackage::cleanup()
{
    // Hooks are global, so a held completion or a lowered unpack limit would otherwise carry over
    // into the next test.
    m_objects.clear();
    TestHooks::reset();
}

void tst_MobileMapPackage::loadsArchiveAndFolder_data()
{
    QTest::addColumn<bool>("archive");
    QTest::newRow("zip archive") << true;
    QTest::newRow("unpacked folder") << false;
}

void tst_MobileMapPackage::loadsArchiveAndFolder()
{
    QFETCH(bool, archive);
    QmlMobileMapPackage *mmpk = package(archive ? m_archive : m_folder);
    QVERIFY(mmpk);
    QCOMPARE(QQmlListReference(mmpk, "maps").count(), 0);
    // Attached before the load so that the count of 1 below proves both maps are announced by a
    // single change, not one signal per map.
    QSignalSpy mapsChanged(mmpk, &QmlMobileMapPackage::mapsChanged);
    QVERIFY(waitLoaded(mmpk));
    QCOMPARE(mapsChanged.count(), 1);
    QCOMPARE(mmpk->version(), QStringLiteral("1.2"));
    // The getter hands over ownership, so the result goes into a unique_ptr, as do the error
    // objects in the other tests.
    std::unique_ptr<QmlTerrikItem> item(mmpk->item());
    QVERIFY(item);
    QCOMPARE(item->title(), QStringLiteral("Harbour"));
    QCOMPARE(item->snippet(), QStringLiteral("The harbour"));
    QCOMPARE(item->tags(), QStringList({ QStringLiteral("port"), QStringLiteral("sea") }));
    QVERIFY(!mmpk->locatorTask());

    QQmlListReference maps(mmpk, "maps");
    QCOMPARE(maps.count(), 2);
    auto *harbour = qobject_cast<QmlMap *>(maps.at(0));
    QVERIFY(harbour);
    // The same objects on every read.
    QCOMPARE(QQmlListReference(mmpk, "maps").at(0), maps.at(0));
    QCOMPARE(QQmlListReference(mmpk, "maps").at(1), maps.at(1));
    // The two maps have indexes 0 and 1; one past the end gives null.
    QVERIFY(!QQmlListReference(mmpk, "maps").at(2));

    // The map reads its GeoPackage from the package: its layer loads.
    harbour->load();
    QTRY_VERIFY_WITH_TIMEOUT(harbour->loadStatus() == LoadStatus::LoadStatusLoaded, 20000);
    const auto layers = harbour->rtMapImpl()->operationalLayers();
    QCOMPARE(layers->size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(int(layers->at(0)->loadStatus()), int(LoadStatus::LoadStatusLoaded), 20000);
}

void tst_MobileMapPackage::damagedPackages_data()
{
    QTest::addColumn<Entries>("entries");
    QTest::addColumn<QString>("reason");
    // Names a single map, "m.json", which the rows below leave out, damage or accompany with a bad
    // entry.
    const QByteArray description = R"({"version": "1", "item": {"title": "t"}, "maps": ["m.json"]})";
    const QByteArray map = R"({"version": "1", "operationalLayers": []})";
    QTest::newRow("no description") << Entries { { "m.json", map } } << QStringLiteral("package.json");
    QTest::newRow("description no JSON")
        << Entries { { "package.json", "{maps" }, { "m.json", map } } << QStringLiteral("no JSON object");
    QTest::newRow("no maps member") << Entries { { "package.json", R"({"version": "1"})" } }
                                    << QStringLiteral("names no maps");
    QTest::newRow("map missing") << Entries { { "package.json", description } }
                                 << QStringLiteral("\"m.json\"");
    QTest::newRow("map damaged") << Entries { { "package.json", description }, { "m.json", "[1, 2" } }
                                 << QStringLiteral("\"m.json\" of the package is damaged");
    // "m.json" does exist at the root here, so the row fails because of the path and not because a
    // file is absent.
    QTest::newRow("map path leaves the package")
        << Entries { { "package.json", R"({"maps": ["../m.json"]})" }, { "m.json", map } }
        << QStringLiteral("\"../m.json\" leaves the package folder");
    // No map refers to the bad entry, yet the package as a whole is refused: entry names are
    // checked even when nothing reads them.
    QTest::newRow("unsafe entry name") << Entries { { "package.json", description }, { "m.json", map },
        { "../evil.txt", "x" } } << QStringLiteral("\"../evil.txt\" leaves the package folder");
}

void tst_MobileMapPackage::damagedPackages()
{
    // The alias is needed: the comma in the written-out pair type would split the macro's
    // arguments.
    QFETCH(Entries, entries);
    QFETCH(QString, reason);
    const QString archive = zipWithPython(QStringLiteral("damaged-%1.mmpk").arg(++m_made), entries);
    QVERIFY(!archive.isEmpty());
    QmlMobileMapPackage *mmpk = package(archive);
    QSignalSpy loadErrorChanged(mmpk, &QmlMobileMapPackage::loadErrorChanged);
    QVERIFY(!waitLoaded(mmpk));
    // Tells a real failure from a timeout, for which waitLoaded() would also give false.
    QCOMPARE(loadErrorChanged.count(), 1);
    std::unique_ptr<QmlError> error(mmpk->loadError());
    QVERIFY(error);
    QVERIFY2(error->message().contains(reason), qPrintable(error->message()));
    QCOMPARE(error->extendedErrorType(), QmlEnums::ExtendedErrorType::ExtendedErrorTypeFileIOError);
    // A failure publishes no partial list, even where the description was read and only its map
    // was bad.
    QCOMPARE(QQmlListReference(mmpk, "maps").count(), 0);
}

void tst_MobileMapPackage::pathIsFixedOnceLoaded()
{
    // A missing file fails naming it; the path may then change, to a package that loads.
    QmlMobileMapPackage *mmpk = package(m_dir.filePath(QStringLiteral("missing.mmpk")));
    QVERIFY(!waitLoaded(mmpk));
    std::unique_ptr<QmlError> missing(mmpk->loadError());
    QVERIFY2(missing->message().contains(QStringLiteral("missing.mmpk")), qPrintable(missing->message()));
    QSignalSpy pathChanged(mmpk, &QmlMobileMapPackage::pathChanged);
    mmpk->setPath(QUrl::fromLocalFile(m_archive));
    QCOMPARE(pathChanged.count(), 1);
    // Changing the path after a failure also clears the failed state, which lets the same object
    // load again.
    QCOMPARE(mmpk->loadStatus(), LoadStatus::LoadStatusNotLoaded);
    QVERIFY(waitLoaded(mmpk));

    QSignalSpy errorChanged(mmpk, &QmlObject::errorChanged);
    mmpk->setPath(QUrl::fromLocalFile(m_folder));
    // Still 1 from the earlier change: the refused call emits no pathChanged and reports through
    // errorChanged instead.
    QCOMPARE(pathChanged.count(), 1);
    QCOMPARE(errorChanged.count(), 1);
    std::unique_ptr<QmlError> error(mmpk->error());
    QCOMPARE(error->message(), QStringLiteral("Cannot set path on a MobileMapPackage after it's loaded"));
    QCOMPARE(mmpk->path(), QUrl::fromLocalFile(m_archive));
}

void tst_MobileMapPackage::directReadCheck()
{
    QmlMobileMapPackageUtility *check = utility();
    QVERIFY(check);
    // An id that belongs to no running task is answered with false.
    QCOMPARE(check->cancelTask(QStringLiteral("{6b0c2f8e-6f38-4c36-9d5e-000000000000}")), false);

    // Keeps the first check in progress while the second is attempted, and lets the order of
    // signals be recorded from a known start.
    TestHooks::holdCompletions();
    const QString first = check->isDirectReadSupported(QUrl::fromLocalFile(m_archive));
    QVERIFY(first != QmlCancelable::invalidTaskId());
    QSignalSpy errorChanged(check, &QmlObject::errorChanged);
    // A second check is refused at once, not queued: it gets the invalid id and an error, and the
    // first one carries on undisturbed.
    QCOMPARE(check->isDirectReadSupported(QUrl::fromLocalFile(m_folder)), QmlCancelable::invalidTaskId());
    QCOMPARE(errorChanged.count(), 1);
    std::unique_ptr<QmlError> refusal(check->error());
    QCOMPARE(refusal->message(),
        QStringLiteral(
            "There is an isDirectReadSupported operation currently in progress.Please try again after "
            "the current operation completes."));
    QCOMPARE(check->isDirectReadSupportedStatus(), TaskStatus::TaskStatusInProgress);
    // The result changes before the status, on completion only.
    QList<QString> order;
    // Connected while completions are still held, so both changes land in the list. A handler of
    // the status signal can rely on the result being up to date already.
    connect(check, &QmlMobileMapPackageUtility::isDirectReadSupportedResultChanged, this,
        [&order] { order << QStringLiteral("result"); });
    connect(check, &QmlMobileMapPackageUtility::isDirectReadSupportedStatusChanged, this,
        [&order] { order << QStringLiteral("status"); });
    TestHooks::releaseCompletions();
    QTRY_COMPARE_WITH_TIMEOUT(check->isDirectReadSupportedStatus(), TaskStatus::TaskStatusCompleted, 20000);
    QCOMPARE(order, QList<QString>({ QStringLiteral("result"), QStringLiteral("status") }));
    QVERIFY(check->isDirectReadSupportedResult());

    // A missing package is not readable and reports an error.
    errorChanged.clear();
    check->isDirectReadSupported(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none.mmpk"))));
    // A missing package counts as a completed check with the answer false, not as an errored one.
    // The result was true before, so false shows it was refreshed.
    QTRY_COMPARE_WITH_TIMEOUT(check->isDirectReadSupportedStatus(), TaskStatus::TaskStatusCompleted, 20000);
    QVERIFY(!check->isDirectReadSupportedResult());
    QCOMPARE(errorChanged.count(), 1);

    // A watcher that watches nothing ends the operation at once.
    TestHooks::returnInvalidWatcherNext();
    // The archive is the readable one from before, so the error can only stem from the watcher.
    QCOMPARE(check->isDirectReadSupported(QUrl::fromLocalFile(m_archive)), QmlCancelable::invalidTaskId());
    QCOMPARE(check->isDirectReadSupportedStatus(), TaskStatus::TaskStatusErrored);
}

void tst_MobileMapPackage::unpackMatchesUnzip()
{
    if (QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("unzip is the peer");
    QmlMobileMapPackageUtility *unpacker = utility();
    const QString output = m_dir.filePath(QStringLiteral("unpacked"));
    QVERIFY(unpacker->unpack(QUrl::fromLocalFile(m_archive), QUrl::fromLocalFile(output))
        != QmlCancelable::invalidTaskId());
    QVERIFY(waitUnpack(unpacker));
    QCOMPARE(unpacker->unpackStatus(), TaskStatus::TaskStatusCompleted);

    const QString peer = m_dir.filePath(QStringLiteral("unzipped"));
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), { QStringLiteral("-q"), m_archive, QStringLiteral("-d"), peer });
    QVERIFY(unzip.waitForFinished(30000));
    QCOMPARE(unzip.exitCode(), 0);
    const auto ours = filesBelow(output);
    // Comparing with the fixture first keeps two equally incomplete trees, such as two empty ones,
    // from passing as a match.
    QCOMPARE(ours.size(), m_entries.size());
    QCOMPARE(ours, filesBelow(peer));

    // What it writes loads as a package.
    QmlMobileMapPackage *mmpk = package(output);
    QVERIFY(waitLoaded(mmpk));
    QCOMPARE(QQmlListReference(mmpk, "maps").count(), 2);
}

void tst_MobileMapPackage::unpackRefusals_data()
{
    QTest::addColumn<QString>("entryName");
    QTest::addColumn<bool>("outputNotEmpty");
    QTest::addColumn<QString>("reason");
    QTest::newRow("parent folder") << "../evil.txt" << false << "\"../evil.txt\" leaves the package folder";
    // Enters "maps", climbs back to the root and then one level above it, so looking only for a
    // leading ".." would miss it.
    QTest::newRow("inner parent folder") << "maps/../../evil.txt" << false << "leaves the package folder";
    QTest::newRow("absolute") << "/tmp/evil.txt" << false << "is absolute";
    QTest::newRow("backslash") << "maps\\evil.txt" << false << "holds a backslash";
    QTest::newRow("drive letter") << "C:evil.txt" << false << "names a drive";
    // The entry name is harmless here; the refusal comes from the file already in the output
    // folder.
    QTest::newRow("output folder not empty") << "fine.txt" << true << "is not empty";
}

void tst_MobileMapPackage::unpackRefusals()
{
    QFETCH(QString, entryName);
    QFETCH(bool, outputNotEmpty);
    QFETCH(QString, reason);
    auto entries = m_entries;
    // The bad entry comes last, after the good ones. Checking each name just before writing it
    // would leave the earlier files behind, which the checks at the end would catch.
    entries.append({ entryName, "bad\n" });
    const QString archive = zipWithPython(QStringLiteral("refused-%1.mmpk").arg(++m_made), entries);
    QVERIFY(!archive.isEmpty());
    // Uses the number just raised for the archive, so it must come after it: "refused-3.mmpk" goes
    // with "refused-out-3/inner". Unless made below, the folder doesn't exist, which is what lets
    // the test see that none was created.
    const QString output = m_dir.filePath(QStringLiteral("refused-out-%1/inner").arg(m_made));
    if (outputNotEmpty)
        QVERIFY(
            QDir().mkpath(output) && MapFixtures::writeFile(output + QStringLiteral("/mine.txt"), "mine"));

    QmlMobileMapPackageUtility *unpacker = utility();
    QSignalSpy errorChanged(unpacker, &QmlObject::errorChanged);
    // The returned id isn't needed, as the refusal is read from the status and the error.
    unpacker->unpack(QUrl::fromLocalFile(archive), QUrl::fromLocalFile(output));
    QVERIFY(waitUnpack(unpacker));
    QCOMPARE(unpacker->unpackStatus(), TaskStatus::TaskStatusErrored);
    QCOMPARE(errorChanged.count(), 1);
    std::unique_ptr<QmlError> error(unpacker->error());
    QVERIFY2(error->message().contains(reason), qPrintable(error->message()));
    // Nothing written: no folder made, or the user's file alone.
    if (outputNotEmpty)
        QCOMPARE(filesBelow(output).keys(), QStringList({ QStringLiteral("mine.txt") }));
    else
        QVERIFY(!QFileInfo::exists(output));
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("evil.txt"))));
}

// Each entry is found once: 20,000 GeoPackage entries (each unpacked) load in seconds, on a worker, while
// a 20 ms timer of this thread keeps ticking.
void tst_MobileMapPackage::manyEntriesLoadInSeconds()
{
    const QString archive = m_dir.filePath(QStringLiteral("many.mmpk"));
    QProcess python;
    // The script generates the entries itself, because zipWithPython() would stage 20,000 files
    // and pass their names on one command line. The data entries are empty, so the time measured
    // is the cost per entry, not that of copying bytes.
    python.start(TestPython::interpreter(),
        { QStringLiteral("-c"),
            QStringLiteral("import sys, zipfile\n"
                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                           "    z.writestr('package.json', '{\"item\": {\"title\": \"Many\"}, \"maps\": "
                           "[\"m.json\"]}')\n"
                           "    z.writestr('m.json', '{\"version\": \"1\", \"operationalLayers\": []}')\n"
                           "    for i in range(20000):\n"
                           "        z.writestr('data/part%d.gpkg' % i, b'')\n"),
            archive });
    QVERIFY(python.waitForFinished(60000));
    QCOMPARE(python.exitCode(), 0);

    // Started only after Python is done, so making the archive isn't counted.
    QElapsedTimer clock;
    clock.start();
    // Must exist before the load starts. Its timer can fire because waitLoaded() keeps running
    // this thread's event loop; work done on this thread would hold the ticks back.
    const GuiTicks ticks;
    QmlMobileMapPackage *mmpk = package(archive);
    QVERIFY(waitLoaded(mmpk));
    // Read once, so the time limit and the tick check judge the same span.
    const qint64 took = clock.elapsed();
    // A search by name for each entry took minutes; one pass takes about a second.
    QVERIFY2(took < 60000, qPrintable(QString::number(took)));
    QCOMPARE(QQmlListReference(mmpk, "maps").count(), 1);
    QVERIFY2(ticks.keptTicking(took), qPrintable(ticks.describe(took)));
}

// What a load unpacks is bounded in all, before anything is written (the real bound is 64 GiB; a test lowers
// it rather than write gigabytes).
void tst_MobileMapPackage::unpackedSizeIsBounded()
{
    // Must be set before the load. The fixture's data is larger than 4096 bytes but fits in the
    // 1,048,576 set further down, so the same archive falls first outside and then inside the
    // bound.
    TestHooks::setPackageUnpackLimit(4096);
    QmlMobileMapPackage *mmpk = package(m_archive);
    QVERIFY(!waitLoaded(mmpk));
    std::unique_ptr<QmlError> error(mmpk->loadError());
    QVERIFY(error);
    QVERIFY2(error->message().startsWith(
                 QStringLiteral("The mobile map package's files to unpack are larger than 4096 bytes")),
        qPrintable(error->message()));
    QCOMPARE(QQmlListReference(mmpk, "maps").count(), 0);

    // The same package within the bound loads.
    TestHooks::setPackageUnpackLimit(1024 * 1024);
    QmlMobileMapPackage *again = package(m_archive);
    QVERIFY(waitLoaded(again));
}

// Supplies main() with an application object, which the event loop and timers need. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_MobileMapPackage)

#include "tst_mobilemappackage.moc"
