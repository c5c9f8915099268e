#include "TestPaths.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <memory>

namespace {

const char kUnavailable[] = "Bluetooth unavailable or powered off";

std::unique_ptr<QObject> loadModule(QQmlEngine &engine)
{
    engine.addImportPath(TestPaths::qmlDir());
    QQmlComponent component(&engine);
    component.setData("import QtQml 2.15\nimport Terrik.Corvala.DevicesWin7 1.0\nQtObject {}", QUrl());
    return std::unique_ptr<QObject>(component.create());
}

} // namespace

// The Windows 7 module installs a translator over the shared catalogues for each engine, in the
// system's first UI language (set to de_DE by main below).
class TestWin7Translator : public QObject
{
    Q_OBJECT

private slots:
    void engineInstallsTranslator()
    {
        QCOMPARE(QCoreApplication::translate("QObject", kUnavailable), QString::fromLatin1(kUnavailable));
        auto first = std::make_unique<QQmlEngine>();
        QVERIFY(loadModule(*first));
        QCOMPARE(QCoreApplication::translate("QObject", kUnavailable),
            QStringLiteral("Bluetooth nicht verfügbar oder ausgeschaltet"));
        // Each engine has its own; it goes with its engine.
        auto second = std::make_unique<QQmlEngine>();
        QVERIFY(loadModule(*second));
        first.reset();
        QCOMPARE(QCoreApplication::translate("QObject", kUnavailable),
            QStringLiteral("Bluetooth nicht verfügbar oder ausgeschaltet"));
        second.reset();
        QCOMPARE(QCoreApplication::translate("QObject", kUnavailable), QString::fromLatin1(kUnavailable));
    }
};

int main(int argc, char **argv)
{
    // Read by the system locale on first use, which comes after this.
    qputenv("LANGUAGE", "de_DE");
    QCoreApplication app(argc, argv);
    TestWin7Translator test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_win7translator.moc"
