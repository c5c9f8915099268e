/*
 * Checks how an AppDependency built from a map or from a folder path resolves its id, name,
 * folder, data file and item info. initTestCase() points the settings and HOME at temporary
 * folders and stores a dataPath setting. The tests then place packages under that path, as a
 * folder named after the item id with an iteminfo.json in it, and expect the object to find them.
 * Folders made by one test stay for the later ones, so the item ids are shared state.
 */
#include "AppDependency.h"
#include "FileUtility.h"
#include "LogCapture.h"
#include "TestPaths.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

class TestAppDependency : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_home;
    QTemporaryDir m_settingsDir;
    QString m_dataPath;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid() && m_settingsDir.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("PalloraTests"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_appdependency"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        FileUtility::setPathVariable(QStringLiteral("HOME"), m_home.path());
        m_dataPath = m_home.filePath(QStringLiteral("data"));
        // The value lands in the store selected by the organization name, application name and
        // path set above, so those calls must come first. Dependencies created later look up their
        // packages under it.
        QSettings().setValue(QStringLiteral("dataPath"), m_dataPath);
    }

    void fromMap_data()
    {
        QTest::addColumn<QVariantMap>("map");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("name");

        QTest::newRow("item id only names itself") << QVariantMap { { "itemId", "X" } } << true << "X"
                                                   << "X";
        QTest::newRow("item id and name")
            << QVariantMap { { "itemId", "X" }, { "name", "Tiles" } } << true << "X"
            << "Tiles";
        // An empty name falls back to the item id just as a missing one does. Without an item id
        // the name stays as given and the dependency is invalid.
        QTest::newRow("empty name uses item id")
            << QVariantMap { { "itemId", "X" }, { "name", "" } } << true << "X"
            << "X";
        QTest::newRow("no item id") << QVariantMap { { "name", "Tiles" } } << false << ""
                                    << "Tiles";
        QTest::newRow("empty map") << QVariantMap() << false << ""
                                   << "";
    }

    void fromMap()
    {
        QFETCH(QVariantMap, map);
        QFETCH(bool, valid);
        QFETCH(QString, itemId);
        QFETCH(QString, name);

        // The rows reuse item id X, whose folder is made only by
        // installedPackageIsFoundInTheDataFolder() further down. Test slots run in declaration
        // order, so moving this test after that one would give X item info and fail the last
        // check.
        AppDependency dependency(map);
        QCOMPARE(dependency.isValid(), valid);
        QCOMPARE(dependency.itemId(), itemId);
        QCOMPARE(dependency.name(), name);
        QCOMPARE(dependency.dependency(), map);
        QCOMPARE(dependency.type(), AppDependency::Undefined);
        QCOMPARE(dependency.typeString(), QStringLiteral("Undefined"));
        QVERIFY(dependency.itemInfo().isEmpty());
    }

    void installedPackageIsFoundInTheDataFolder()
    {
        const QString folder = m_dataPath + QStringLiteral("/X");
        QVERIFY(QDir().mkpath(folder));
        QFile info(folder + QStringLiteral("/iteminfo.json"));
        QVERIFY(info.open(QIODevice::WriteOnly));
        info.write(R"({"id": "X", "name": "tiles.tpk", "title": "Tiles"})");
        info.close();

        AppDependency dependency(QVariantMap { { QStringLiteral("itemId"), QStringLiteral("X") } });
        // The folder is the data path plus the item id, and the file name comes from "name" in
        // iteminfo.json, so X and tiles.tpk give X/tiles.tpk.
        QCOMPARE(dependency.property("folderPath").toString(), folder);
        QCOMPARE(dependency.property("dataPath").toString(), folder + QStringLiteral("/tiles.tpk"));
        QCOMPARE(dependency.itemInfo().value(QStringLiteral("title")), QVariant(QStringLiteral("Tiles")));
    }

    void missingPackageHasNoDataFile()
    {
        AppDependency dependency(QVariantMap { { QStringLiteral("itemId"), QStringLiteral("absent") } });
        QCOMPARE(dependency.folderPath(), m_dataPath + QStringLiteral("/absent"));
        // With no iteminfo.json there is no file name to append, so the data path equals the
        // folder path, even though that folder does not exist.
        QCOMPARE(dependency.dataPath(), m_dataPath + QStringLiteral("/absent"));
        QVERIFY(dependency.itemInfo().isEmpty());
    }

    void descriptionTextNeverLeadsOutOfTheDataFolder_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("dataName");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("hasFolder");

        QTest::newRow("item id climbs up") << "../../x/evil"
                                           << "tiles.tpk" << false << false;
        QTest::newRow("absolute item id") << "/abs/evil"
                                          << "tiles.tpk" << false << false;
        QTest::newRow("item id with a folder") << "sub/evil"
                                               << "tiles.tpk" << false << false;
        QTest::newRow("item id is the parent") << ".."
                                               << "tiles.tpk" << false << false;
        // From here on the item id is acceptable and only the name in iteminfo.json is not: the
        // dependency stays valid and keeps its folder. In the rows above, a bad item id makes the
        // whole dependency invalid and leaves it without a folder.
        QTest::newRow("data name climbs up") << "Y"
                                             << "../../evil.tpk" << true << true;
        QTest::newRow("absolute data name") << "Z"
                                            << "/abs/evil.tpk" << true << true;
    }

    // Names from a description become paths only when they stay inside the folder they name a file of.
    void descriptionTextNeverLeadsOutOfTheDataFolder()
    {
        QFETCH(QString, itemId);
        QFETCH(QString, dataName);
        QFETCH(bool, valid);
        QFETCH(bool, hasFolder);
        // For item id Y this is the folder Y under the data path, with an iteminfo.json that names
        // ../../evil.tpk. Rows with a bad item id make no folder, so the test itself writes
        // nothing outside the data folder.
        const QString folder = m_dataPath + QLatin1Char('/') + itemId;
        if (hasFolder) {
            QVERIFY(QDir().mkpath(folder));
            QFile info(folder + QStringLiteral("/iteminfo.json"));
            QVERIFY(info.open(QIODevice::WriteOnly));
            info.write(QJsonDocument(QJsonObject { { "name", dataName } }).toJson());
        }

        LogCapture log;
        AppDependency dependency(QVariantMap { { QStringLiteral("itemId"), itemId } });
        QCOMPARE(dependency.isValid(), valid);
        QCOMPARE(dependency.folderPath(), hasFolder ? folder : QString());
        // Empty in both groups of rows, unlike a missing package, whose data path falls back to
        // the folder.
        QCOMPARE(dependency.dataPath(), QString());
        QCOMPARE(log.matching(QStringLiteral("Terrik.Corvala.Core|warning|")).size(), 1);
    }

    void fromFolder()
    {
        // A string argument is taken as the package folder itself. No item id comes with it, so
        // the dependency is invalid although its item info is read.
        AppDependency dependency(TestPaths::testData() + QStringLiteral("/apps/valid"));
        QVERIFY(!dependency.isValid());
        QVERIFY(dependency.itemId().isEmpty());
        QCOMPARE(dependency.folderPath(), TestPaths::testData() + QStringLiteral("/apps/valid"));
        QCOMPARE(dependency.itemInfo().value(QStringLiteral("title")), QVariant(QStringLiteral("Valid App")));
    }
};

QTEST_MAIN(TestAppDependency)
#include "tst_appdependency.moc"
