/*
 * Checks that a mobile basemap layer, once loaded, lists the row ids of its file's contents table
 * as sublayer ids, and that unsuitable files end in a failed load with an error. The database
 * files are written by a Python child process into a temporary folder, so the tests need a working
 * interpreter. waitLoaded() then starts the load and runs the event loop until it ends.
 */
#include "ErrorImpl.h"
#include "MobileBasemapLayerImpl.h"
#include "QmlError.h"
#include "QmlLayer.h"
#include "QmlMobileBasemapLayer.h"
#include "TestFactory.h"
#include "TestPython.h"
#include "TestQml.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A GeoPackage's contents table with the rows' ids, written by Python's sqlite3 (real SQLite).
bool makeGeoPackage(const QString &path, const QList<qint64> &rowids, bool withContents = true)
{
    // The path is passed as an argument and read from sys.argv[1], so it needs no quoting inside
    // the script.
    QString script = QStringLiteral("import sqlite3, sys\ndb = sqlite3.connect(sys.argv[1])\n"
                                    "db.execute('PRAGMA application_id = 1196444487')\n");
    if (withContents) {
        script += QStringLiteral(
            "db.execute('CREATE TABLE gpkg_contents (table_name TEXT NOT NULL, data_type TEXT NOT NULL)')\n");
        // arg() replaces both %1 markers, so id 12 becomes row 12 with the table name 't12'.
        for (qint64 id : rowids)
            script += QStringLiteral(
                "db.execute(\"INSERT INTO gpkg_contents (rowid, table_name, data_type) VALUES "
                "(%1, 't%1', 'features')\")\n")
                          .arg(id);
    } else {
        // Still a real SQLite database, but without the contents table, so the load has to fail on
        // the missing table and not on the file format.
        script += QStringLiteral("db.execute('CREATE TABLE other (a)')\n");
    }
    // Python's sqlite3 opens a transaction before an INSERT; without the commit the rows would be
    // lost when the script exits.
    script += QStringLiteral("db.commit()\n");
    QProcess python;
    python.start(TestPython::interpreter(), { QStringLiteral("-c"), script, path });
    // False if Python does not start, runs longer than 30 seconds or exits with an error, as it
    // does on an uncaught exception.
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

// Returns false both for a failed load and for one still unfinished after about 30 seconds, so a
// caller that expects failure must check the status as well.
bool waitLoaded(QmlLayer *layer)
{
    QSignalSpy spy(layer, &QmlLayer::loadStatusChanged);
    layer->load();
    // A status signal ends the wait early, but the first may just announce Loading, so the status
    // is checked again each round.
    for (int i = 0; i < 30
         && (layer->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoading
             || layer->loadStatus() == QmlEnums::LoadStatus::LoadStatusNotLoaded);
         ++i)
        spy.wait(1000);
    return layer->loadStatus() == QmlEnums::LoadStatus::LoadStatusLoaded;
}

} // namespace

class tst_MobileBasemap : public QObject
{
    Q_OBJECT

private slots:
    void subLayerIds();
    void notGeoPackage_data();
    void notGeoPackage();
    void notCreatable();
};

void tst_MobileBasemap::subLayerIds()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("basemap.gpkg"));
    // The ids are out of order on purpose: the result must be sorted as numbers, since as text
    // "12" would come before "5". 3000000000 does not fit a signed 32-bit integer, and 0 must not
    // be dropped as if it were unset.
    QVERIFY(makeGeoPackage(path, { 12, 0, 5, 3000000000LL }));
    auto *layer = qobject_cast<QmlMobileBasemapLayer *>(
        QmlLayerFactory::create(QGVImpl::TestFactory::openMobileBasemapLayer(path)));
    QVERIFY(layer);
    std::unique_ptr<QmlLayer> owner(layer);
    QCOMPARE(layer->path(), path);
    QCOMPARE(layer->subLayerIds(), QStringList());
    QSignalSpy idsChanged(layer, &QmlMobileBasemapLayer::subLayerIdsChanged);
    QVERIFY(waitLoaded(layer));
    // The whole list is announced once, not id by id.
    QCOMPARE(idsChanged.count(), 1);
    QCOMPARE(layer->subLayerIds(), QStringList({ "0", "5", "12", "3000000000" }));
}

void tst_MobileBasemap::notGeoPackage_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::newRow("text file") << QByteArray("text");
    QTest::newRow("sqlite without contents") << QByteArray("sqlite");
    QTest::newRow("missing file") << QByteArray("missing");
}

// No branch handles "missing", so for that row the path names a file that was never created.
void tst_MobileBasemap::notGeoPackage()
{
    QFETCH(QByteArray, kind);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("basemap.gpkg"));
    if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("no database here, just some words that are long enough to look like a header");
    } else if (kind == "sqlite") {
        QVERIFY(makeGeoPackage(path, {}, false));
    }
    // Built directly on the stack without the factory, so the layer is destroyed with the scope.
    QmlMobileBasemapLayer layer(std::make_shared<QGVImpl::MobileBasemapLayerImpl>(path), nullptr);
    QVERIFY(!waitLoaded(&layer));
    // Tells a real failure from a timeout, which waitLoaded() also reports as false.
    QCOMPARE(layer.loadStatus(), QmlEnums::LoadStatus::LoadStatusFailedToLoad);
    std::unique_ptr<QmlError> error(layer.loadError());
    QVERIFY(error);
    QVERIFY2(error->message().contains(path), qPrintable(error->message()));
    QCOMPARE(layer.subLayerIds(), QStringList());
}

void tst_MobileBasemap::notCreatable()
{
    // Imports version 100.0, so the type must already be registered there for its own message to
    // appear.
    auto engine = TestQml::newEngine();
    QString errors;
    std::unique_ptr<QObject> object(
        TestQml::create(*engine, "import Qelvo.TerrikRuntime 100.0\nMobileBasemapLayer {}", &errors));
    QVERIFY(!object);
    QVERIFY2(errors.contains(QStringLiteral("The Terrik type MobileBasemapLayer is not creatable")),
        qPrintable(errors));
}

QTEST_MAIN(tst_MobileBasemap)
#include "tst_mobilebasemap.moc"
