/*
 * Checks from QML's side what an engine gets when it imports Terrik.Pallforge and its Controls
 * module. The engine tests build a fresh engine, create a small object from QML source text and
 * read results back through its properties, while the captured log shows what the plugin did
 * during set-up. The application's locale property, the default locale and the environment are
 * shared between tests, so they are set before an engine is made and cleared or put back
 * afterwards. Where a test ends an engine itself, it first releases the objects created in it.
 */
#include "LogCapture.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The closing line break lets a test append its QML body directly.
const QByteArray kImport = "import QtQml 2.2\nimport Terrik.Pallforge 1.0\n";

// A file that cannot be opened gives the same empty text as an empty one, so callers check for
// emptiness before they use the result.
QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The module as QML finds it: its qmldir, registrations, singleton, engine set-up and translations.
// Runs with LC_ALL=de_DE.UTF-8 (see CMakeLists.txt), so the system's first UI language is German.
class TestPallforgeModule : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test. A failure here makes Qt Test skip the test functions.
    void initTestCase()
    {
        // The shared segment of the tools is keyed by a file in the temporary folder: this test's own.
        QVERIFY(m_tmp.isValid());
        // Must come before anything looks up the temporary folder. m_tmp itself was created with
        // the test object, so it still lies in the folder that was valid before this change.
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        // The library's resources, without waiting for the plugin to be loaded.
        Q_INIT_RESOURCE(Terrik_Pallforge_Controls);
        Q_INIT_RESOURCE(PallforgeControlsAssets);
    }

    // Runs before each test function and each data row. An invalid QVariant removes the dynamic
    // property, so a locale set by one row of translations() cannot reach the next test.
    void init() { qApp->setProperty("Terrik.Pallora.locale", QVariant()); }

    void qmldir()
    {
        // The whole list is compared, so an added, missing or reordered line fails as well as a
        // changed one.
        QCOMPARE(TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Pallforge/qmldir")),
            (QStringList { QStringLiteral("module Terrik.Pallforge"),
                QStringLiteral("plugin PallforgePlugin"), QStringLiteral("classname PallforgePlugin"),
                QStringLiteral("typeinfo plugins.qmltypes") }));
        // The module's own qmldir is not among the resources; the Controls module's is.
        QVERIFY(!QFile::exists(QStringLiteral(":/qt-project.org/imports/Terrik/Pallforge/qmldir")));
        // Both resource prefixes are checked: the one QML engines search by default and the one
        // the plugin adds to the import paths.
        QVERIFY(!QFile::exists(QStringLiteral(":/imports/Terrik/Pallforge/qmldir")));
        const QStringList controls
            = TestQml::fileLines(QStringLiteral(":/imports/Terrik/Pallforge/Controls/qmldir"));
        // QVERIFY leaves the function on failure, which keeps first() below from being called on
        // an empty list.
        QVERIFY(!controls.isEmpty());
        QCOMPARE(controls.first(), QStringLiteral("module Terrik.Pallforge.Controls"));
        QVERIFY(controls.contains(QStringLiteral("singleton PalloraTheme 1.0 PalloraTheme.qml")));
        QVERIFY(controls.contains(QStringLiteral("QRCode 1.0 QRCode.qml")));
        QVERIFY(controls.contains(QStringLiteral("MessageBox 1.0 MessageBox.qml")));
    }

    void registrations_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An empty error means that the type can be created; otherwise it is a part of the message
        // that creation must fail with.
        QTest::addColumn<QString>("error");

        QTest::newRow("CorvalaObject") << QByteArray("CorvalaObject {}")
                                       << QStringLiteral("The Terrik type CorvalaObject is not creatable");
        QTest::newRow("SharedData") << QByteArray("SharedData {}")
                                    << QStringLiteral("The Terrik type SharedData is not creatable");
        // The singleton, registered after its uncreatable twin, answers for the name.
        QTest::newRow("Pallforge") << QByteArray("Pallforge {}")
                                   << QStringLiteral("Element is not creatable.");
        QTest::newRow("Process") << QByteArray("Process {}") << QString();
        QTest::newRow("SynchronousProcess") << QByteArray("SynchronousProcess { timeout: 100 }") << QString();
    }

    void registrations()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(TestQml::create(*engine, kImport + body, &errors));
        // Creation and error must agree in both directions: Process has an empty error and must
        // give an object, SharedData has a text and must give none.
        QCOMPARE(object != nullptr, error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    void enumerations()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kImport
                + "QtObject { property var values: [Pallforge.IgnoreAspectRatio, Pallforge.KeepAspectRatio,"
                  " Pallforge.KeepAspectRatioByExpanding, Pallforge.FastTransformation,"
                  " Pallforge.SmoothTransformation, Process.Timedout, Process.Running, Process.CrashExit,"
                  " SynchronousProcess.CrashExit, SynchronousProcess.FailedToStart, "
                  "SynchronousProcess.UnknownError] }"));
        QVERIFY(object);
        // In the order of the list above: aspect ratio modes 0, 1, 2; transformations 0, 1;
        // Process Timedout 2, Running 2, CrashExit 1; SynchronousProcess CrashExit 1,
        // FailedToStart 0, UnknownError 5. QML code sees these numbers, so renumbering an
        // enumeration fails here.
        QCOMPARE(object->property("values").toList(), (QVariantList { 0, 1, 2, 0, 1, 2, 2, 1, 1, 0, 5 }));
    }

    // The singleton's functions work from QML: the registration order keeps them reachable.
    void singletonCallsFromQml()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kImport
                + "QtObject {\n"
                  "  property var sync: Pallforge.runSynchronous('/bin/cat', [], 'h\\u00e9llo \\u2713')\n"
                  "  property string output: sync.standardOutput\n"
                  "  property var detached: Pallforge.runDetached('/nonexistent')\n"
                  "  property var process: Pallforge.run('/bin/sh', ['-c', 'echo ran'])\n"
                  "  property string processOutput\n"
                  "  property Connections connections: Connections { target: process;"
                  "    function onStandardOutput(output) { processOutput += output } }\n"
                  "  property bool sameSharedData: Pallforge.sharedData === Pallforge.sharedData\n"
                  "}"));
        QVERIFY(object);
        QCOMPARE(object->property("output").toString(), QStringLiteral("héllo ✓"));
        QCOMPARE(object->property("detached").toULongLong(), 0ULL);
        // run() returns while the program is still going, so its text arrives only once the event
        // loop turns. The Connections object is already in place by then, because creation
        // finishes before this wait starts.
        QTRY_COMPARE_WITH_TIMEOUT(
            object->property("processOutput").toString(), QStringLiteral("ran\n"), 10000);
        QCOMPARE(object->property("sameSharedData").toBool(), true);
    }

    void sharedDataThroughTheSingleton()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kImport
                + "QtObject {\n"
                  "  property int changes: 0\n"
                  "  property Connections connections: Connections { target: Pallforge.sharedData;"
                  "    function onObjectChanged() { changes++ } }\n"
                  "  function write() { Pallforge.sharedData.object = { signedIn: true } }\n"
                  "  function read() { return Pallforge.sharedData.object.signedIn }\n"
                  "}"));
        QVERIFY(object);
        QMetaObject::invokeMethod(object.get(), "write");
        // Compared without running the event loop, so the change must be signalled while write()
        // is still running, and once only.
        QCOMPARE(object->property("changes").toInt(), 1);
        QVariant signedIn;
        // A QML function without type annotations returns a QVariant, so the return argument has
        // to be declared as one.
        QMetaObject::invokeMethod(object.get(), "read", Q_RETURN_ARG(QVariant, signedIn));
        QCOMPARE(signedIn.toBool(), true);
    }

    // One object while it lives, owned by the engine that asked first; a later engine gets a new one.
    void singletonProvider()
    {
        const QByteArray source = kImport + "QtObject { property QtObject pallforge: Pallforge }";
        // The QML object goes to the holder, so the caller decides when it dies. The singleton
        // comes back as a plain pointer without ownership, or null if creation failed.
        const auto singletonOf = [&](QQmlEngine &engine, std::unique_ptr<QObject> &holder) {
            holder.reset(TestQml::create(engine, source));
            return holder ? holder->property("pallforge").value<QObject *>() : nullptr;
        };

        LogCapture log;
        auto first = TestQml::newEngine();
        std::unique_ptr<QObject> a, b, c;
        // A QPointer turns null when its object is deleted, so the checks below can ask whether
        // the singleton is still alive without touching freed memory.
        QPointer<QObject> ofFirst = singletonOf(*first, a);
        QVERIFY(ofFirst);
        // Being a child of the engine is what ties the singleton's life to it.
        QCOMPARE(ofFirst->parent(), first.get());
        QVERIFY(log.contains(QStringLiteral("Terrik.Pallforge.Plugin|debug|")));
        QVERIFY(log.contains(QStringLiteral("Providing Pallforge singleton")));

        // A second engine shares it and leaves it to the first when it goes.
        {
            auto other = TestQml::newEngine();
            QCOMPARE(singletonOf(*other, c), ofFirst.data());
            // The holder is declared outside this block, so it is emptied by hand before the
            // engine goes at the closing brace.
            c.reset();
        }
        QVERIFY(ofFirst);

        // The object goes first, then its engine; the singleton must disappear with the engine.
        a.reset();
        first.reset();
        QVERIFY(!ofFirst);

        auto second = TestQml::newEngine();
        QObject *ofSecond = singletonOf(*second, b);
        QVERIFY(ofSecond);
        // The parent is compared and not the address, since a new object may be placed where the
        // old one was.
        QCOMPARE(ofSecond->parent(), second.get());
    }

    void embeddedImportPath()
    {
        LogCapture log;
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQuick 2.12\nimport Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Controls 1.0\n"
            "Item { property color background: PalloraTheme.primaryBackground }"));
        QVERIFY(object);
        // The colour can only be read if the Controls module was found, so this shows that the
        // import path works and is not merely listed.
        QCOMPARE(object->property("background").value<QColor>(), QColor(QStringLiteral("#242424")));
        const QStringList added = log.matching(QStringLiteral("Added embedded resource import path"));
        QCOMPARE(added.size(), 1);
        QVERIFY2(added.first().startsWith(QStringLiteral("Terrik.Pallforge.Plugin|debug|")),
            qPrintable(added.first()));
        // The bracket directly before the path shows that it stands first in the logged list.
        QVERIFY2(added.first().contains(QStringLiteral("(qrc:/imports, ")), qPrintable(added.first()));

        // An engine that lists it already gets no second entry and no message.
        log.clear();
        auto second = TestQml::newEngine();
        // Has to happen before the import below sets the engine up. Qt stores the path as
        // qrc:/imports, the spelling that is counted further down.
        second->addImportPath(QStringLiteral(":/imports"));
        std::unique_ptr<QObject> other(TestQml::create(*second, kImport + "QtObject {}"));
        QVERIFY(other);
        QCOMPARE(second->importPathList().count(QStringLiteral("qrc:/imports")), 1);
        QVERIFY(!log.contains(QStringLiteral("Added embedded resource import path")));
    }

    void translations_data()
    {
        // A QVariant and not a string, so that the rows can tell an unset property from one
        // holding an empty text; both must lead to the system language.
        QTest::addColumn<QVariant>("locale");
        // The files are listed in the order in which they must be loaded.
        QTest::addColumn<QStringList>("loaded");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("no");

        // QLocale("de") is de_DE: the catalogues load through the fallback to the language alone.
        const QStringList german { QStringLiteral(":/languages/PallforgePlugin_de.qm"),
            QStringLiteral(":/qt_translations/qtquickcontrols_de.qm"),
            QStringLiteral(":/qt_translations/qt_de.qm") };
        QTest::newRow("system language")
            << QVariant() << german << QStringLiteral("Abbrechen") << QStringLiteral("Nein");
        QTest::newRow("empty property")
            << QVariant(QString()) << german << QStringLiteral("Abbrechen") << QStringLiteral("Nein");
        QTest::newRow("property de") << QVariant(QStringLiteral("de")) << german
                                     << QStringLiteral("Abbrechen") << QStringLiteral("Nein");
        // "nb" names the catalogue nb_NO; Qt's own catalogues have no Norwegian Bokmål.
        QTest::newRow("property nb") << QVariant(QStringLiteral("nb"))
                                     << QStringList { QStringLiteral(":/languages/PallforgePlugin_nb_NO.qm") }
                                     << QStringLiteral("Cancel") << QStringLiteral("Nei");
        QTest::newRow("property fr") << QVariant(QStringLiteral("fr"))
                                     << QStringList { QStringLiteral(":/languages/PallforgePlugin_fr.qm"),
                                            QStringLiteral(":/qt_translations/qtquickcontrols_fr.qm"),
                                            QStringLiteral(":/qt_translations/qt_fr.qm") }
                                     << QStringLiteral("Annuler") << QStringLiteral("Non");
    }

    void translations()
    {
        QFETCH(QVariant, locale);
        QFETCH(QStringList, loaded);
        QFETCH(QString, cancel);
        QFETCH(QString, no);

        // Set before the engine exists, since the translators are chosen while the import sets it
        // up.
        qApp->setProperty("Terrik.Pallora.locale", locale);
        LogCapture log;
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            kImport
                + "QtObject { property string cancel: qsTranslate('QPlatformTheme', 'Cancel');"
                  " property string no: qsTranslate('MessageBox', 'No') }"));
        QVERIFY(object);
        // The two texts come from different catalogues. The nb row shows it: the module's own file
        // gives "Nei", while "Cancel" stays English without a Qt catalogue.
        QCOMPARE(object->property("cancel").toString(), cancel);
        QCOMPARE(object->property("no").toString(), no);

        QStringList seen;
        for (QString line : log.matching(QStringLiteral("PallforgePlugin::installTranslators"))) {
            // Cuts the log line down to the bare path: what follows "Loaded " remains, and the
            // next line drops the quotation marks. Any other message of this function stays in the
            // list and fails the comparison.
            line.remove(QRegularExpression(QStringLiteral("^.* Loaded ")));
            seen << line.remove(QLatin1Char('"'));
        }
        QCOMPARE(seen, loaded);
        QVERIFY(!log.contains(QStringLiteral("installTranslator() Failed")));

        // The translators go with their engine.
        object.reset();
        engine.reset();
        // Without a translator the source text comes back. If the German ones stayed installed,
        // the nb row would get "Abbrechen" where it expects "Cancel".
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    }

    // The icon font has a glyph at each code point of the theme's icon table; the UI font files are
    // one family.
    void fonts()
    {
        const QString theme
            = resourceText(QStringLiteral(":/imports/Terrik/Pallforge/Controls/PalloraTheme.qml"));
        QVERIFY(!theme.isEmpty());
        const QRegularExpression entry(QStringLiteral("useIconFont \\? \"\\\\u([0-9a-f]{4})\""));
        QSet<uint> codes;
        auto matches = entry.globalMatch(theme);
        int entries = 0;
        while (matches.hasNext()) {
            codes.insert(matches.next().captured(1).toUInt(nullptr, 16));
            ++entries;
        }
        // The exact counts keep the loop below from passing on an empty or shortened table. There
        // are 78 entries but 76 code points, so two entries repeat a code point; adding an icon to
        // the theme means changing these numbers.
        QCOMPARE(entries, 78);
        QCOMPARE(codes.size(), 76);

        QRawFont icons(QStringLiteral(":/imports/Terrik/Pallforge/Controls/fonts/Pallora.ttf"), 16);
        QVERIFY(icons.isValid());
        QCOMPARE(icons.familyName(), QStringLiteral("Pallora-16px"));
        for (const uint code : qAsConst(codes)) {
            QVERIFY2(icons.supportsCharacter(code), qPrintable(QString::number(code, 16)));
            // Four hex digits fit a single QChar. value(0) gives glyph 0 if the list is empty, and
            // an empty outline means that the character is mapped but draws nothing.
            const quint32 glyph = icons.glyphIndexesForString(QString(QChar(code))).value(0);
            QVERIFY2(!icons.pathForGlyph(glyph).isEmpty(), qPrintable(QString::number(code, 16)));
        }
        // The counter-check: a font that claimed to support every character would pass the loop
        // above.
        QVERIFY(!icons.supportsCharacter(QLatin1Char('A')));

        for (const char *style : { "Light", "LightItalic", "Regular", "Italic", "Semibold", "SemiboldItalic",
                 "Bold", "BoldItalic" }) {
            QRawFont font(QStringLiteral(":/imports/Terrik/Pallforge/Controls/fonts/OpenSans-%1.ttf")
                              .arg(QLatin1String(style)),
                12);
            QVERIFY2(font.isValid(), style);
            QCOMPARE(font.familyName(), QStringLiteral("Open Sans"));
        }
    }

    // The theme mirrors rows for the two right-to-left languages of the tools.
    void rightToLeft_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("rtl");

        QTest::newRow("ar") << QStringLiteral("ar") << true;
        QTest::newRow("he") << QStringLiteral("he_IL") << true;
        QTest::newRow("de") << QStringLiteral("de") << false;
        // Persian is written from right to left too, yet the theme is expected not to mirror for
        // it: the choice depends on the language, not on its script.
        QTest::newRow("fa") << QStringLiteral("fa") << false;
    }

    void rightToLeft()
    {
        QFETCH(QString, locale);
        QFETCH(bool, rtl);

        // A default-constructed QLocale is a copy of the current default, kept here so that it can
        // be restored.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.2\nimport Terrik.Pallforge 1.0\nimport Terrik.Pallforge.Controls 1.0\n"
            "QtObject { property bool rtl: PalloraTheme.rtl }"));
        // Restored before the first check, because a failing QVERIFY returns at once and would
        // leave the changed locale to later tests.
        QLocale::setDefault(previous);
        QVERIFY(object);
        QCOMPARE(object->property("rtl").toBool(), rtl);
    }

private:
    // Lives as long as the test object, so the folder named in TMPDIR exists during all tests and
    // is removed afterwards.
    QTemporaryDir m_tmp;
};

QTEST_MAIN(TestPallforgeModule)
#include "tst_pallforgemodule.moc"
