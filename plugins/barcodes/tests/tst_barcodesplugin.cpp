/*
 * Loads the built plugin library from disk and checks what a QML engine relies on: its class name,
 * the qmldir text on disk and in the resources, and the ZXing library it links. The order matters,
 * since the resource copy and the mapped library come with the plugin that initTestCase() loads.
 */
#include "TestPaths.h"

#include <QFile>
#include <QPluginLoader>
#include <QTest>

class TestBarcodesPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The loader goes out of scope at the end of this function, but its destructor does not
        // unload the library, so the resources and the mapping last for the later tests.
        QPluginLoader loader(
            TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Barcodes/libCorvalaBarcodesPlugin.so"));
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QCOMPARE(loader.metaData().value(QStringLiteral("className")).toString(),
            QStringLiteral("CorvalaBarcodesPlugin"));
    }

    void qmldir_data()
    {
        QTest::addColumn<QString>("path");

        QTest::newRow("on disk") << TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Barcodes/qmldir");
        QTest::newRow("in the resources")
            << QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Barcodes/qmldir");
    }

    void qmldir()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList expected { QStringLiteral("module Terrik.Corvala.Barcodes"),
            QStringLiteral("plugin CorvalaBarcodesPlugin"), QStringLiteral("classname CorvalaBarcodesPlugin"),
            QStringLiteral("typeinfo plugins.qmltypes") };
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    }

    // The plugin reads through Debian's zxing-cpp library, loaded with it.
    void linksZXing()
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("/libZXing.so"));
    }
};

QTEST_GUILESS_MAIN(TestBarcodesPlugin)
#include "tst_barcodesplugin.moc"
