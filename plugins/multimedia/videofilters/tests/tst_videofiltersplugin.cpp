/*
 * Checks that the built plugin library loads through Qt's plugin loader under the class name its
 * qmldir promises, and that the qmldir on disk and the one in the resources hold the same four
 * lines.
 */
#include "TestPaths.h"

#include <QFile>
#include <QPluginLoader>
#include <QTest>

class TestVideoFiltersPlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QPluginLoader loader(TestPaths::qmlDir()
            + QStringLiteral("/Terrik/Corvala/VideoFilters/libCorvalaVideoFiltersPlugin.so"));
        // The loader goes out of scope without unload(), so the library stays in the process for
        // the tests that follow.
        QVERIFY2(loader.load(), qPrintable(loader.errorString()));
        QCOMPARE(loader.metaData().value(QStringLiteral("className")).toString(),
            QStringLiteral("VideoFiltersPlugin"));
    }

    void qmldir_data()
    {
        QTest::addColumn<QString>("path");

        QTest::newRow("on disk") << TestPaths::qmlDir()
                + QStringLiteral("/Terrik/Corvala/VideoFilters/qmldir");
        QTest::newRow("in the resources")
            << QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/VideoFilters/qmldir");
    }

    void qmldir()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList expected { QStringLiteral("module Terrik.Corvala.VideoFilters"),
            QStringLiteral("plugin CorvalaVideoFiltersPlugin"),
            QStringLiteral("classname VideoFiltersPlugin"), QStringLiteral("typeinfo plugins.qmltypes") };
        // SkipEmptyParts drops the empty piece after a final newline; the remaining lines must
        // match in order as well as in text.
        QCOMPARE(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts), expected);
    }
};

QTEST_GUILESS_MAIN(TestVideoFiltersPlugin)
#include "tst_videofiltersplugin.moc"
