/*
 * Exercises mosaic datasets kept in SQLite files from two sides: through QML-made wrappers driven
 * by the meta-object, and directly through MosaicDatasetRasterImpl. The tiles are made once in a
 * temporary folder and shared, while tests that need a database write files of their own beside
 * them. The usual path is create, load, then add rasters, where the call returns an id at once and
 * the outcome arrives later as a status change or a completion signal. TestHooks can hold those
 * completions back so that a test can look at the state in between.
 */
#include "AddRastersParametersImpl.h"
#include "EnvelopeImpl.h"
#include "ErrorImpl.h"
#include "MosaicDatasetRasterImpl.h"
#include "QmlMosaicDatasetRaster.h"
#include "QmlRasterFactory.h"
#include "SpatialReferenceImpl.h"
#include "TestHooks.h"
#include "TestQml.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace QGVImpl;

namespace {

// The id addRasters gives back when it refuses to start. An operation that starts and then fails
// has an id of its own and reports through the status instead.
const char *const InvalidId = "{00000000-0000-0000-0000-000000000000}";
// Compared as a whole in addRasters(), so spacing and punctuation have to match the wrapper's text
// exactly.
const char *const InProgress
    = "There is an addRasters operation currently in progress.Please try again after the current operation "
      "completes.";

// Replaces an existing file. A short write counts as failure because the number of bytes written
// is compared with the size; an empty array writes 0 of 0 bytes, so it succeeds and leaves an
// empty file, which damagedFiles() relies on.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A 4 x 2 Byte GeoTIFF with its lower left corner at (x, y), cells of 1 degree, made by gdal_translate.
QString makeTile(const QString &folder, const QString &name, int x, int y)
{
    const QString ascii = folder + QLatin1Char('/') + name + QStringLiteral(".asc");
    // The corner fields name the lower left corner of the grid, so x = 10 and y = 40 with 4
    // columns and 2 rows cover 10 to 14 by 40 to 42 degrees.
    const QByteArray grid = QStringLiteral("ncols 4\nnrows 2\nxllcorner %1\nyllcorner %2\ncellsize 1\n"
                                           "1 2 3 4\n5 6 7 8\n")
                                .arg(x)
                                .arg(y)
                                .toUtf8();
    if (!writeFile(ascii, grid))
        return QString();
    const QString tiff = folder + QLatin1Char('/') + name + QStringLiteral(".tif");
    QProcess process;
    // The text grid carries no spatial reference, so -a_srs assigns one without moving
    // coordinates. -ot sets the cell type, which would otherwise be picked from the values.
    process.start(QStringLiteral("gdal_translate"),
        { QStringLiteral("-q"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:4326"), QStringLiteral("-ot"),
            QStringLiteral("Byte"), ascii, tiff });
    // waitForFinished() is false on a timeout or when the program did not start, so the exit code
    // is read only after a real end.
    const bool made = process.waitForFinished(60000) && process.exitCode() == 0;
    // The intermediate grid goes whether or not the conversion worked, so no .asc file is left
    // among the tiles for a later add to find.
    QFile::remove(ascii);
    return made ? tiff : QString();
}

// Reads the error through the meta-object, so it needs no wrapper type. No error gives an empty
// string, which lets callers use contains() without a null check.
QString errorText(QObject *object)
{
    auto *error = object->property("error").value<QObject *>();
    return error ? error->property("message").toString() : QString();
}

// The numbers the tests expect: 0 before an add and after a cancelled one, 1 while it runs, 2 when
// it succeeded, 3 when it failed.
int status(QObject *raster)
{
    return raster->property("addRastersStatus").toInt();
}

} // namespace

// Qt Test runs the private slots as tests in the order of declaration. noteError() is a public
// slot so that it can be connected to without being run as a test.
class tst_MosaicDataset : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A skip here skips the whole class, since nearly every test needs the tiles.
        if (QStandardPaths::findExecutable(QStringLiteral("gdal_translate")).isEmpty())
            QSKIP("gdal_translate is not installed");
        QVERIFY(m_dir.isValid());
        m_tiles = m_dir.filePath(QStringLiteral("tiles"));
        QVERIFY(QDir().mkpath(m_tiles));
        // Tile b lies directly east of a, and c directly north of it, so the three form an L and
        // leave the upper right quarter of their union empty.
        QVERIFY(!makeTile(m_tiles, QStringLiteral("a"), 10, 40).isEmpty());
        QVERIFY(!makeTile(m_tiles, QStringLiteral("b"), 14, 40).isEmpty());
        QVERIFY(!makeTile(m_tiles, QStringLiteral("c"), 10, 42).isEmpty());
        // Matches a *.txt filter but cannot be opened as a raster, for the "nothing readable" row
        // of addRastersFails().
        QVERIFY(writeFile(m_tiles + QStringLiteral("/notes.txt"), "not a raster\n"));
        m_engine = TestQml::newEngine();
    }

    // Runs after each test and each data row, failed ones too. A test that stopped while
    // completions were held would otherwise leave the next one waiting for a result that stays
    // held.
    void cleanup()
    {
        TestHooks::releaseCompletions();
        TestHooks::deliverCancelledCompletions(false);
    }

    void registration()
    {
        QString errors;
        // The type itself exists in 100.0, as the next creation shows; it is the signal handler
        // that this import version does not know, so creation has to fail.
        std::unique_ptr<QObject> old(TestQml::create(*m_engine,
            "import Qelvo.TerrikRuntime 100.0\nMosaicDatasetRaster { onAddRastersStatusChanged: {} }",
            &errors));
        QVERIFY(!old);
        std::unique_ptr<QObject> plain(
            TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.0\nMosaicDatasetRaster {}", &errors));
        QVERIFY2(plain, qPrintable(errors));
        QCOMPARE(plain->property("rasterType").toInt(), 1);
        std::unique_ptr<QObject> frame(TestQml::create(
            *m_engine, "import Qelvo.TerrikRuntime 100.1\nFrameCameraAddRastersParameters {}", &errors));
        QVERIFY2(frame, qPrintable(errors));
        QCOMPARE(frame->property("addRastersParametersType").toInt(), 1);

        auto impl = std::make_shared<MosaicDatasetRasterImpl>();
        // The factory keeps one wrapper for each core raster: the second call must return the same
        // pointer. That is why a single delete is enough.
        auto *wrapper = qobject_cast<QmlMosaicDatasetRaster *>(QmlRasterFactory::create(impl));
        QVERIFY(wrapper);
        QCOMPARE(QmlRasterFactory::create(impl), wrapper);
        delete wrapper;
    }

    // Create, list, refuse an existing name, remove; the file stays a sound SQLite database.
    void createListRemove()
    {
        const QString file = m_dir.filePath(QStringLiteral("list.sqlite"));
        std::unique_ptr<QObject> raster(make());
        QSignalSpy changed(raster.get(), SIGNAL(objectChanged()));
        // Q_ARG matches parameters by type name, so the null reference has to be given as
        // QmlSpatialReference *. The call's own result is not looked at; the objectChanged count
        // shows that it ran and created something.
        QMetaObject::invokeMethod(raster.get(), "createWithPath", Q_ARG(QUrl, QUrl::fromLocalFile(file)),
            Q_ARG(QString, QStringLiteral("second")), Q_ARG(QmlSpatialReference *, nullptr));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(raster->property("tableName").toString(), QStringLiteral("second"));
        // Adds a second dataset to the same file from the core side. The names are chosen so that
        // order of creation (second, first) differs from alphabetical order, and the list must
        // follow creation.
        QVERIFY(MosaicDatasetRasterImpl::create(file, QStringLiteral("first"), nullptr));
        QCOMPARE(MosaicDatasetRasterImpl::tableNames(file), QStringList({ "second", "first" }));

        // The same name again (in any case) is refused with the reason, and the wrapper keeps its dataset.
        QMetaObject::invokeMethod(raster.get(), "createWithPath", Q_ARG(QUrl, QUrl::fromLocalFile(file)),
            Q_ARG(QString, QStringLiteral("FIRST")), Q_ARG(QmlSpatialReference *, nullptr));
        QCOMPARE(changed.count(), 1);
        QVERIFY2(errorText(raster.get()).contains(QLatin1String("already exists")),
            qPrintable(errorText(raster.get())));
        QCOMPARE(raster->property("tableName").toString(), QStringLiteral("second"));

        QString reason;
        // The first removal succeeds, and the repeated one finds nothing and must fill in the
        // reason.
        QVERIFY(MosaicDatasetRasterImpl::remove(file, QStringLiteral("second"), &reason));
        QVERIFY(!MosaicDatasetRasterImpl::remove(file, QStringLiteral("second"), &reason));
        QVERIFY(reason.contains(QLatin1String("no mosaic dataset named second")));
        QCOMPARE(MosaicDatasetRasterImpl::tableNames(file), QStringList({ "first" }));
        // The wrapper's remove takes a geodatabase rather than a path. A null one is reported
        // through the error property, and "first" stays in the file.
        QMetaObject::invokeMethod(raster.get(), "remove", Q_ARG(QmlGeodatabase *, nullptr),
            Q_ARG(QString, QStringLiteral("first")));
        QVERIFY(errorText(raster.get()).contains(QLatin1String("No geodatabase")));

        // The command line tool reads the file independently of the code under test. Where it is
        // missing, only this part is left out. The check prints a single "ok" for a sound
        // database.
        if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
            QProcess check;
            check.start(QStringLiteral("sqlite3"), { file, QStringLiteral("PRAGMA integrity_check") });
            QVERIFY(check.waitForFinished(30000));
            QCOMPARE(check.readAllStandardOutput().trimmed(), QByteArray("ok"));
        }
        // No mosaic, or no SQLite file at all: no names.
        QVERIFY(
            MosaicDatasetRasterImpl::tableNames(m_dir.filePath(QStringLiteral("missing.sqlite"))).isEmpty());
        QVERIFY(MosaicDatasetRasterImpl::tableNames(m_tiles + QStringLiteral("/a.tif")).isEmpty());
    }

    // Loaded, three GeoTIFFs added through the filter; the raster then covers their union.
    void addRasters()
    {
        std::unique_ptr<QObject> raster(createLoaded(QStringLiteral("add.sqlite")));
        QVERIFY(raster);
        std::unique_ptr<QObject> parameters(
            makeParameters(QUrl::fromLocalFile(m_tiles), QStringLiteral("*.tif")));
        QString id;
        // Null parameters are refused at the call: no operation starts and the status stays 0.
        QCOMPARE(callAdd(raster.get(), nullptr), QString::fromLatin1(InvalidId));
        QCOMPARE(status(raster.get()), 0);

        // Completions are held before the add starts. Without this a quick worker could finish
        // first, and both the status of 1 and the refusal of a second add would depend on timing.
        TestHooks::holdCompletions();
        id = callAdd(raster.get(), parameters.get());
        QVERIFY(id != QLatin1String(InvalidId));
        QCOMPARE(status(raster.get()), 1);
        QCOMPARE(callAdd(raster.get(), parameters.get()), QString::fromLatin1(InvalidId));
        QCOMPARE(errorText(raster.get()), QString::fromLatin1(InProgress));
        // Waits until the finished work has actually been caught, so that the release below has a
        // completion to deliver.
        QTRY_VERIFY_WITH_TIMEOUT(TestHooks::heldCompletionCount() > 0, 30000);
        TestHooks::releaseCompletions();
        QTRY_COMPARE_WITH_TIMEOUT(status(raster.get()), 2, 30000);

        auto *wrapper = qobject_cast<QmlMosaicDatasetRaster *>(raster.get());
        const auto extent = wrapper->rtRasterImplSP()->extent();
        QVERIFY(extent);
        // The union traced: 10 and 40 come from tile a, xMax is 14 + 4 = 18 from b, and yMax is 42
        // + 2 = 44 from c.
        QCOMPARE(extent->xMin(), 10.0);
        QCOMPARE(extent->yMin(), 40.0);
        QCOMPARE(extent->xMax(), 18.0);
        QCOMPARE(extent->yMax(), 44.0);

        // Fixed once loaded.
        QMetaObject::invokeMethod(raster.get(), "createWithPath",
            Q_ARG(QUrl, QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("other.sqlite")))),
            Q_ARG(QString, QStringLiteral("x")), Q_ARG(QmlSpatialReference *, nullptr));
        QCOMPARE(
            errorText(raster.get()), QStringLiteral("Cannot create a MosaicDatasetRaster after it's loaded"));
        raster->setProperty("tableName", QStringLiteral("x"));
        QCOMPARE(errorText(raster.get()),
            QStringLiteral("Cannot set tableName on a MosaicDatasetRaster after it's loaded"));

        // A second mosaic raster of the same file draws the rows with paths relative to it.
        auto again = std::make_shared<MosaicDatasetRasterImpl>(
            m_dir.filePath(QStringLiteral("add.sqlite")), QStringLiteral("mosaic"));
        again->load();
        QTRY_COMPARE_WITH_TIMEOUT(int(again->loadStatus()), 0, 30000);
        // With cells of 1 degree the union of 18 - 10 by 44 - 40 degrees gives 8 x 4 cells, the
        // empty quarter included.
        QCOMPARE(again->content()->width, 8);
        QCOMPARE(again->content()->height, 4);
    }

    // Row extents are kept in the dataset's spatial reference: the tiles' degrees become Web Mercator metres.
    void extentsReprojected()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("sqlite3 is not installed");
        const QString file = m_dir.filePath(QStringLiteral("mercator.sqlite"));
        const auto raster = MosaicDatasetRasterImpl::create(
            file, QStringLiteral("merc"), std::make_shared<SpatialReferenceImpl>(3857));
        QVERIFY(raster);
        raster->load();
        QTRY_COMPARE_WITH_TIMEOUT(int(raster->loadStatus()), 0, 30000);
        auto parameters = std::make_shared<AddRastersParametersImpl>();
        parameters->setInputDirectory(m_tiles);
        // The filter names one file exactly, so the table holds a single row and the query below
        // prints a single line.
        parameters->setFilter(QStringLiteral("a.tif"));
        // Starts as an error on purpose: the check for no failure can then pass only after the
        // handler has replaced it with null.
        std::shared_ptr<ErrorImpl> failure = std::make_shared<ErrorImpl>(ErrorImpl::CodeUnknown);
        int completions = 0;
        connect(raster.get(), &MosaicDatasetRasterImpl::addRastersCompleted, this,
            [&](const QUuid &, const std::shared_ptr<ErrorImpl> &error) {
                failure = error;
                ++completions;
            });
        QVERIFY(raster->addRasters(parameters));
        QTRY_COMPARE_WITH_TIMEOUT(completions, 1, 30000);
        QVERIFY(!failure);
        QProcess query;
        query.start(QStringLiteral("sqlite3"),
            { file, QStringLiteral("SELECT round(min_x), round(max_x), path FROM qelvo_mosaic_rasters") });
        QVERIFY(query.waitForFinished(30000));
        // Web Mercator x is the longitude in radians times 6378137: 10 degrees give 1113194.9 and
        // 14 degrees give 1558472.9. SQLite's round() returns a floating point number, hence the
        // ".0". The path is stored relative to the database's folder.
        QCOMPARE(query.readAllStandardOutput().trimmed(), QByteArray("1113195.0|1558473.0|tiles/a.tif"));
    }

    void addRastersFails_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("frameCamera");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing folder") << "nowhere"
                                        << "" << false << true << "does not exist";
        QTest::newRow("nothing matches") << "tiles"
                                         << "*.png" << false << true << "No rasters were added";
        // Here the filter does match notes.txt, but it yields no raster, so the outcome is the
        // same as when nothing matches.
        QTest::newRow("nothing readable") << "tiles"
                                          << "*.txt" << false << true << "No rasters were added";
        // Folder and dataset are good in this row, so only the kind of parameters can cause the
        // failure.
        QTest::newRow("frame camera") << "tiles"
                                      << "" << true << true << "Frame camera rasters are not supported";
        QTest::newRow("not loaded") << "tiles"
                                    << "" << false << false << "must be loaded";
    }

    void addRastersFails()
    {
        QFETCH(QString, folder);
        QFETCH(QString, filter);
        QFETCH(bool, frameCamera);
        QFETCH(bool, loaded);
        QFETCH(QString, reason);
        // The row's name keeps the databases apart, so that each row creates its dataset in a new
        // file: "missing folder" becomes fail-missing-folder.sqlite.
        const QString file = QStringLiteral("fail-%1.sqlite").arg(QTest::currentDataTag()).replace(' ', '-');
        std::unique_ptr<QObject> raster(loaded ? createLoaded(file) : make());
        QVERIFY(raster);
        if (!loaded)
            raster->setProperty("tableName", QStringLiteral("mosaic"));
        std::unique_ptr<QObject> parameters(TestQml::create(*m_engine,
            frameCamera ? "import Qelvo.TerrikRuntime 100.1\nFrameCameraAddRastersParameters {}"
                        : "import Qelvo.TerrikRuntime 100.1\nAddRastersParameters {}"));
        QVERIFY(parameters);
        parameters->setProperty("inputDirectory", QUrl::fromLocalFile(m_dir.filePath(folder)));
        parameters->setProperty("filter", filter);
        // The reason is on the wrapper before the status says Errored.
        connect(raster.get(), SIGNAL(addRastersStatusChanged()), this, SLOT(noteError()));
        // The hash is a member and survives from row to row; an old entry could make this row pass
        // with another row's reason.
        m_errorAtStatus.clear();
        // These failures are not refused at the call: it returns a real id, even for a raster that
        // is not loaded, and the status tells the rest.
        QVERIFY(callAdd(raster.get(), parameters.get()) != QLatin1String(InvalidId));
        QTRY_COMPARE_WITH_TIMEOUT(status(raster.get()), 3, 30000);
        // Looks at the text recorded when the status became 3, not at the current error. If
        // nothing was recorded, value(3) is empty and the check fails.
        QVERIFY2(m_errorAtStatus.value(3).contains(reason), qPrintable(m_errorAtStatus.value(3)));
    }

    // A cancelled add whose completion still arrives changes nothing.
    void lateCompletionOfCancelledTask()
    {
        std::unique_ptr<QObject> raster(createLoaded(QStringLiteral("cancel.sqlite")));
        QVERIFY(raster);
        std::unique_ptr<QObject> parameters(
            makeParameters(QUrl::fromLocalFile(m_tiles), QStringLiteral("*.tif")));
        // Both hooks are set before the add: one makes a cancelled task still deliver its
        // completion, the other keeps that completion back until the cancel has been made.
        TestHooks::deliverCancelledCompletions(true);
        TestHooks::holdCompletions();
        const QString id = callAdd(raster.get(), parameters.get());
        QVERIFY(id != QLatin1String(InvalidId));
        bool cancelled = false;
        QMetaObject::invokeMethod(
            raster.get(), "cancelTask", Q_RETURN_ARG(bool, cancelled), Q_ARG(QString, id));
        QVERIFY(cancelled);
        // Cancelling resets the status at once, without waiting for the worker to end.
        QCOMPARE(status(raster.get()), 0);
        // Starts as true so that the check fails if the call does not run; cancelled above starts
        // as false for the same reason.
        bool unknown = true;
        QMetaObject::invokeMethod(raster.get(), "cancelTask", Q_RETURN_ARG(bool, unknown),
            Q_ARG(QString, QStringLiteral("{11111111-0000-0000-0000-000000000000}")));
        QVERIFY(!unknown);
        // Created after the cancel, so the status change of the cancel itself is not counted and
        // the expected count is 0.
        QSignalSpy statusSpy(raster.get(), SIGNAL(addRastersStatusChanged()));
        auto *wrapper = qobject_cast<QmlMosaicDatasetRaster *>(raster.get());
        // Counts the core raster's signal to prove that the late completion arrived. Without it,
        // an unchanged status could just mean that nothing had come yet.
        int completions = 0;
        connect(wrapper->rtMosaicDatasetRasterImpl(), &MosaicDatasetRasterImpl::addRastersCompleted, this,
            [&completions] { ++completions; });
        QTRY_VERIFY_WITH_TIMEOUT(TestHooks::heldCompletionCount() > 0, 30000);
        TestHooks::releaseCompletions();
        QTRY_VERIFY_WITH_TIMEOUT(completions > 0, 30000);
        QCOMPARE(statusSpy.count(), 0);
        QCOMPARE(status(raster.get()), 0);
    }

    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not sqlite") << QByteArray("just text, no database") << "mosaic"
                                    << "file is not a database";
        // SQLite accepts a file of zero bytes as an empty database, so opening works and it is the
        // lack of datasets that gets reported.
        QTest::newRow("empty file") << QByteArray() << "mosaic"
                                    << "holds no mosaic datasets";
        // The content "-" is a marker: the test then writes no file at all.
        QTest::newRow("no such file") << QByteArray("-") << "mosaic"
                                      << "no such file";
    }

    void damagedFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString file = m_dir.filePath(QStringLiteral("damaged-%1.sqlite").arg(QTest::currentDataTag()));
        if (content != "-")
            QVERIFY(writeFile(file, content));
        auto raster = std::make_shared<MosaicDatasetRasterImpl>(file, name);
        raster->load();
        QTRY_COMPARE_WITH_TIMEOUT(int(raster->loadStatus()), 2, 30000);
        QVERIFY2(raster->loadError()->message().contains(reason), qPrintable(raster->loadError()->message()));
    }

    void rowsPointingNowhere()
    {
        // A row whose file is gone fails the load naming it; an unknown dataset name fails too.
        const QString file = m_dir.filePath(QStringLiteral("gone.sqlite"));
        // Made outside the shared tiles folder, because this tile is deleted below and the other
        // tests still need theirs.
        const QString tile = makeTile(m_dir.path(), QStringLiteral("gone"), 0, 0);
        QVERIFY(!tile.isEmpty());
        std::unique_ptr<QObject> raster(createLoaded(QStringLiteral("gone.sqlite")));
        QVERIFY(raster);
        std::unique_ptr<QObject> parameters(
            makeParameters(QUrl::fromLocalFile(m_dir.path()), QStringLiteral("gone.tif")));
        callAdd(raster.get(), parameters.get());
        QTRY_COMPARE_WITH_TIMEOUT(status(raster.get()), 2, 30000);
        // Deleted only after the add has succeeded, so the row stays in the table with a path that
        // leads nowhere.
        QVERIFY(QFile::remove(tile));
        // Both names fail on the same file but for different reasons, and each message has to name
        // its own cause.
        for (const QString &name : { QStringLiteral("mosaic"), QStringLiteral("unknown") }) {
            auto again = std::make_shared<MosaicDatasetRasterImpl>(file, name);
            again->load();
            QTRY_COMPARE_WITH_TIMEOUT(int(again->loadStatus()), 2, 30000);
            const QString message = again->loadError()->message();
            QVERIFY2(message.contains(name == QLatin1String("mosaic") ? QStringLiteral("gone.tif")
                                                                      : QStringLiteral("named unknown")),
                qPrintable(message));
        }
    }

public slots:
    // Runs inside the status signal and stores the error text visible at that moment under the new
    // status. sender() is valid only while the slot is being called by a signal.
    void noteError()
    {
        auto *raster = sender();
        m_errorAtStatus.insert(status(raster), errorText(raster));
    }

private:
    QObject *make()
    {
        return TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.1\nMosaicDatasetRaster {}");
    }

    QObject *makeParameters(const QUrl &folder, const QString &filter)
    {
        QObject *parameters
            = TestQml::create(*m_engine, "import Qelvo.TerrikRuntime 100.1\nAddRastersParameters {}");
        if (parameters) {
            parameters->setProperty("inputDirectory", folder);
            parameters->setProperty("filter", filter);
        }
        return parameters;
    }

    // A new dataset "mosaic" in a new file of the temporary folder, loaded.
    QObject *createLoaded(const QString &fileName)
    {
        // The unique_ptr deletes the raster on the failure paths; release() at the end hands it to
        // the caller, who has to delete it.
        std::unique_ptr<QObject> raster(make());
        if (!raster)
            return nullptr;
        QMetaObject::invokeMethod(raster.get(), "createWithPath",
            Q_ARG(QUrl, QUrl::fromLocalFile(m_dir.filePath(fileName))),
            Q_ARG(QString, QStringLiteral("mosaic")), Q_ARG(QmlSpatialReference *, nullptr));
        QMetaObject::invokeMethod(raster.get(), "load");
        // Handles events while waiting and stops early only at status 0 (loaded), so a load that
        // fails uses up the full 30 seconds before the warning.
        if (!QTest::qWaitFor([&] { return raster->property("loadStatus").toInt() == 0; }, 30000)) {
            qWarning() << "not loaded" << raster->property("loadStatus");
            return nullptr;
        }
        return raster.release();
    }

    // The cast turns a null object into a null parameters pointer, so callAdd(raster, nullptr)
    // tests the missing parameters themselves.
    static QString callAdd(QObject *raster, QObject *parameters)
    {
        QString id;
        QMetaObject::invokeMethod(raster, "addRasters", Q_RETURN_ARG(QString, id),
            Q_ARG(QmlAddRastersParameters *, qobject_cast<QmlAddRastersParameters *>(parameters)));
        return id;
    }

    QTemporaryDir m_dir;
    QString m_tiles;
    std::unique_ptr<QQmlEngine> m_engine;
    // Error text by status, filled by noteError() and read by addRastersFails().
    QHash<int, QString> m_errorAtStatus;
};

// The class is declared in a .cpp file, so its meta-object code has to be included after it;
// without the next line the test does not link.
QTEST_MAIN(tst_MosaicDataset)
#include "tst_mosaicdataset.moc"
