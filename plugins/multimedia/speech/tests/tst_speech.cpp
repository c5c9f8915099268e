/*
 * Tests the speech module from two sides. Some tests import it into a fresh QML engine, which
 * exercises the plugin's registrations, singleton and qmldir; the others create TextToSpeech
 * directly in C++ and watch its signals and list. The expected values rest on flite offering a
 * single locale and voice. Voices obtained in C++ are freed by the test itself, because no script
 * engine has taken hold of them.
 */
#include "TextToSpeech.h"

#include "LogCapture.h"
#include "TestPaths.h"
#include "TestQml.h"

#include <QQmlListReference>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The speech module over the flite engine (Debian package qtspeech5-flite-plugin): one locale, en_US,
// with one voice.
class TestSpeech : public QObject
{
    Q_OBJECT

private slots:
    // The qmldir exists twice, as a file in the module folder and as a resource in the plugin, and
    // both copies have to hold the same lines.
    void qmldir()
    {
        const QStringList expected { QStringLiteral("module Terrik.Corvala.Speech"),
            QStringLiteral("plugin CorvalaSpeechPlugin"), QStringLiteral("classname SpeechPlugin"),
            QStringLiteral("typeinfo plugins.qmltypes") };
        QCOMPARE(TestQml::fileLines(TestPaths::qmlDir() + QStringLiteral("/Terrik/Corvala/Speech/qmldir")),
            expected);

        // The import loads the plugin, whose initializeEngine registers the resource, so the
        // resource path is read only after the object has been created.
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import QtQml 2.2\nimport Terrik.Corvala.Speech 1.0\nQtObject {}"));
        QVERIFY(object);
        QCOMPARE(TestQml::fileLines(QStringLiteral(":/qt-project.org/imports/Terrik/Corvala/Speech/qmldir")),
            expected);
    }

    // Each row holds a QML body and the error it should cause; an empty error means that creation
    // has to succeed.
    void registrations_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");

        QTest::newRow("Voice") << QByteArray("Voice {}")
                               << QStringLiteral("The Terrik type Voice is not creatable");
        // The singleton shares its name with an uncreatable twin registered before it; registered last,
        // the singleton answers for the name, so declaring it fails with Qt's own message.
        QTest::newRow("Speech") << QByteArray("Speech {}") << QStringLiteral("Element is not creatable.");
        QTest::newRow("TextToSpeech") << QByteArray("TextToSpeech {}") << QString();
    }

    void registrations()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, error);

        auto engine = TestQml::newEngine();
        QString errors;
        std::unique_ptr<QObject> object(
            TestQml::create(*engine, "import Terrik.Corvala.Speech 1.0\n" + body, &errors));
        // Ties the two outcomes together: an object exists exactly when no error is expected. Only
        // for a failing row is the message text then searched.
        QCOMPARE(object != nullptr, error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(errors.contains(error), qPrintable(errors));
    }

    // Follows the singleton from its first use in one engine to its replacement in a second, and
    // reads enum values through their QML type names.
    void singletonAndEnumerations()
    {
        LogCapture log;
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.2\nimport Terrik.Corvala.Speech 1.0\nQtObject {\n"
            "  property var engines: Speech.availableEngines\n"
            "  property QtObject speech: Speech\n"
            "  property var values: [TextToSpeech.BackendError, Voice.Female, Voice.Other]\n}"));
        QVERIFY(object);
        QVERIFY(object->property("engines").toStringList().contains(QStringLiteral("flite")));
        // The numbers are Qt's own, passed through by the mirrored enums: BackendError is 3,
        // Female is 1 and Other is 4.
        QCOMPARE(object->property("values").toList(), (QVariantList { 3, 1, 4 }));
        // The engine as parent is what ends the singleton's life together with the engine.
        QCOMPARE(object->property("speech").value<QObject *>()->parent(), engine.get());
        // The provider logs its signature on each call. Speech is used by two properties above,
        // yet one match is expected, because the QML engine keeps the object it was given.
        QCOMPARE(log.matching(QStringLiteral(
                                  "static QObject* SpeechPlugin::singletonProvider(QQmlEngine*, QJSEngine*)"))
                     .size(),
            1);

        // An engine made after this one is gone gets a live singleton of its own.
        object.reset();
        // The object goes before the engine that created it. Deleting the engine also deletes the
        // singleton, which clears the plugin's guarded pointer, so the next provider call makes a
        // new object even if the later engine happens to get the same address.
        engine.reset();
        auto later = TestQml::newEngine();
        std::unique_ptr<QObject> again(TestQml::create(*later,
            "import QtQml 2.2\nimport Terrik.Corvala.Speech 1.0\nQtObject { property var engines: "
            "Speech.availableEngines }"));
        QVERIFY(again);
        QVERIFY(again->property("engines").toStringList().contains(QStringLiteral("flite")));
    }

    // Reads voices through QML and then directly: two reads of the same voice give different
    // objects with equal contents.
    void voices()
    {
        auto engine = TestQml::newEngine();
        std::unique_ptr<QObject> object(TestQml::create(*engine,
            "import QtQml 2.2\nimport Terrik.Corvala.Speech 1.0\nQtObject {\n"
            "  property TextToSpeech tts: TextToSpeech {}\n"
            "  function twoReads() { var a = tts.voice; var b = tts.voice;"
            "    return [a !== b, a.name === b.name, a.gender === b.gender, a.age === b.age, a.name] }\n"
            "  function listed() { var names = []; for (var i = 0; i < tts.availableVoices.length; ++i)"
            "    names.push(tts.availableVoices[i].name); return names }\n}"));
        QVERIFY(object);
        // The engine's object is the plugin's: reach it by its properties.
        QObject *tts = object->property("tts").value<QObject *>();
        QVERIFY(tts);
        QCOMPARE(tts->property("state").toInt(), int(TextToSpeech::Ready));
        QCOMPARE(tts->property("locale").toString(), QStringLiteral("en_US"));
        QCOMPARE(tts->property("availableLocales").toStringList(), QStringList { QStringLiteral("en_US") });

        QVariant reads;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "twoReads", Q_RETURN_ARG(QVariant, reads)));
        const QVariantList values = reads.toList();
        // The first four entries are the comparisons made in twoReads, led by a !== b; the fifth
        // is the voice's name, used as the reference for the rest of the test.
        QCOMPARE(values.mid(0, 4), (QVariantList { true, true, true, true }));
        const QString name = values.at(4).toString();
        QVERIFY(!name.isEmpty());

        QVariant listed;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "listed", Q_RETURN_ARG(QVariant, listed)));
        // The loop in listed goes through voicesCount and voiceAt, so one entry equal to the
        // current voice's name covers both.
        QCOMPARE(listed.toStringList(), QStringList { name });

        // Each voice handed out is new and the script engine's to free.
        TextToSpeech own;
        // The unique_ptr may delete the voice despite its JavaScript ownership, as it was never
        // passed to a script engine.
        std::unique_ptr<Voice> voice(own.voice());
        QVERIFY(!voice->parent());
        QCOMPARE(voice->name(), name);
        QCOMPARE(QQmlEngine::objectOwnership(voice.get()), QQmlEngine::JavaScriptOwnership);
    }

    // Reaches the list functions through the property, without a QML engine.
    void voiceList()
    {
        TextToSpeech tts;
        QQmlListReference list(&tts, "availableVoices");
        QVERIFY(list.isValid());
        // Append and clear are unavailable because availableVoices() supplies no functions for
        // them.
        QVERIFY(!list.canAppend());
        QVERIFY(!list.canClear());
        QCOMPARE(list.count(), 1);
        // Each successful at() hands over a new object without a parent, so it needs an owner
        // here.
        std::unique_ptr<QObject> first(list.at(0));
        QVERIFY(first);
        QVERIFY(!first->parent());
        QCOMPARE(QQmlEngine::objectOwnership(first.get()), QQmlEngine::JavaScriptOwnership);
        // Outside the engine's list there is no voice.
        QCOMPARE(list.at(1), nullptr);
        // The count is 1, so index 1 fails the upper bound in voiceAt and -1 the lower one.
        QCOMPARE(list.at(-1), nullptr);
    }

    void setVoice()
    {
        TextToSpeech tts;
        std::unique_ptr<Voice> current(tts.voice());
        QSignalSpy changed(&tts, &TextToSpeech::voiceChanged);
        // A null voice never reaches the engine, so no change is announced.
        tts.setVoice(nullptr);
        QCOMPARE(changed.count(), 0);
        tts.setVoice(current.get());
        // A new wrapper is read back, so names are compared rather than pointers.
        std::unique_ptr<Voice> after(tts.voice());
        QCOMPARE(after->name(), current->name());
    }

    // The lambdas share one list, which records the order across both signals; two separate spies
    // would show only the counts.
    void localeChangeAnnouncesTheVoicesAfterwards()
    {
        TextToSpeech tts;
        QStringList order;
        connect(&tts, &TextToSpeech::localeChanged, this, [&] { order.append(QStringLiteral("locale")); });
        connect(&tts, &TextToSpeech::availableVoicesChanged, this,
            [&] { order.append(QStringLiteral("voices")); });

        // flite announces its one locale even when it is the current one, and nothing for one it lacks.
        tts.setLocale(QStringLiteral("de_DE"));
        // The rejected locale leaves both the list of signals and the current locale as they were.
        QCOMPARE(order, QStringList());
        QCOMPARE(tts.locale(), QStringLiteral("en_US"));
        tts.setLocale(QStringLiteral("en_US"));
        QCOMPARE(order, (QStringList { QStringLiteral("locale"), QStringLiteral("voices") }));
        QQmlListReference list(&tts, "availableVoices");
        QCOMPARE(list.count(), 1);
        // Counting made no object, but at(0) did, and nothing else would free it.
        delete list.at(0);
    }

    // Setters emit nothing themselves, so each signal seen here has come back from the engine.
    void engineValuesAreRelayed()
    {
        TextToSpeech tts;
        QSignalSpy pitch(&tts, &TextToSpeech::pitchChanged);
        QSignalSpy rate(&tts, &TextToSpeech::rateChanged);
        QSignalSpy volume(&tts, &TextToSpeech::volumeChanged);
        tts.setPitch(0.5);
        tts.setRate(-0.5);
        tts.setVolume(0.25);
        QCOMPARE(pitch.count(), 1);
        QCOMPARE(pitch.at(0).at(0).toDouble(), 0.5);
        QCOMPARE(rate.count(), 1);
        QCOMPARE(rate.at(0).at(0).toDouble(), -0.5);
        // One signal, not two: of the engine's volumeChanged overloads only the double one is
        // connected, so 0.25 arrives as a fraction.
        QCOMPARE(volume.count(), 1);
        QCOMPARE(volume.at(0).at(0).toDouble(), 0.25);
        QCOMPARE(tts.pitch(), 0.5);
        QCOMPARE(tts.rate(), -0.5);
        QCOMPARE(tts.volume(), 0.25);
    }

    void says()
    {
        TextToSpeech tts;
        QSignalSpy state(&tts, &TextToSpeech::stateChanged);
        tts.say(QStringLiteral("Hello"));
        // Speech runs on after say() returns. The macro keeps processing events until two state
        // changes have arrived, the start and the end, or fails after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(state.count() >= 2, 20000);
        // Checking the first and last changes leaves room for others in between.
        QCOMPARE(state.first().at(0).value<TextToSpeech::State>(), TextToSpeech::Speaking);
        QCOMPARE(state.last().at(0).value<TextToSpeech::State>(), TextToSpeech::Ready);
        QCOMPARE(tts.state(), TextToSpeech::Ready);
    }
};

QTEST_MAIN(TestSpeech)
#include "tst_speech.moc"
