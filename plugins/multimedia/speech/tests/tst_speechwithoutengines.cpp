/*
 * Checks that both classes stay usable when Qt finds no speech engine: lists are empty, the state
 * is BackendError and say() has no effect. The library paths are replaced in initTestCase, before
 * the test creates either object.
 */
#include "SpeechSingleton.h"
#include "TextToSpeech.h"

#include <QQmlListReference>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A system without text-to-speech plug-ins: the process looks for Qt plug-ins in an empty folder only.
class TestSpeechWithoutEngines : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_plugins;

private slots:
    void initTestCase()
    {
        QVERIFY(m_plugins.isValid());
        // Sets the whole list rather than adding to it, so installed plug-ins are out of reach.
        QCoreApplication::setLibraryPaths({ m_plugins.path() });
    }

    void backendError()
    {
        SpeechSingleton speech;
        QVERIFY(speech.availableEngines().isEmpty());

        // Announced beforehand because constructing TextToSpeech logs it; the test also fails if
        // the message doesn't come.
        QTest::ignoreMessage(QtCriticalMsg, "No text-to-speech plug-ins were found.");
        TextToSpeech tts;
        QCOMPARE(tts.state(), TextToSpeech::BackendError);
        QVERIFY(tts.availableLocales().isEmpty());
        QQmlListReference list(&tts, "availableVoices");
        QCOMPARE(list.count(), 0);
        // With no voices even index 0 is out of range, so voiceAt returns null.
        QCOMPARE(list.at(0), nullptr);

        // Speaking changes nothing.
        QSignalSpy state(&tts, &TextToSpeech::stateChanged);
        tts.say(QStringLiteral("Hello"));
        // Delivers queued events first, so that a delayed state change would be counted too.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(state.count(), 0);
        QCOMPARE(tts.state(), TextToSpeech::BackendError);
    }
};

QTEST_MAIN(TestSpeechWithoutEngines)
#include "tst_speechwithoutengines.moc"
