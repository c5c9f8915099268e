/*
 * Tests AudioRecorder against the real recording service, so Qt's GStreamer back-end and the
 * alsa:null input must be present. Each test makes its own recorder and starts from default
 * values. The earlier tests check defaults, the described lists and the setters, partly through
 * the property system as QML would use them. The last two run actual recordings, waiting in the
 * event loop for signals, one into a temporary folder and one into a missing folder. Slots ending
 * in _data supply the rows for the test of the same name.
 */
#include "AudioRecorder.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestAudioRecorder : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        AudioRecorder recorder;
        // The recording service of Qt's GStreamer back-end.
        QVERIFY(recorder.available());
        QCOMPARE(recorder.availability(), AudioRecorder::Available);
        QCOMPARE(recorder.state(), AudioRecorder::StoppedState);
        QCOMPARE(recorder.error(), AudioRecorder::NoError);
        QCOMPARE(recorder.input(), recorder.defaultInput());
        // Nothing is set yet: a default QAudioEncoderSettings has no codec, and -1 for the rates
        // and the channel count.
        QCOMPARE(recorder.codec(), QString());
        QCOMPARE(recorder.bitRate(), -1);
        QCOMPARE(recorder.sampleRate(), -1);
        QCOMPARE(recorder.channelCount(), -1);
        QCOMPARE(recorder.encodingMode(), AudioRecorder::ConstantQualityEncoding);
        QCOMPARE(recorder.quality(), AudioRecorder::NormalQuality);
    }

    void describedLists_data()
    {
        // The property goes in by name, so one test body can read three different lists.
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QString>("name");

        QTest::newRow("inputs") << QByteArray("availableInputs") << QStringLiteral("alsa:null");
        QTest::newRow("codecs") << QByteArray("availableCodecs") << QStringLiteral("audio/x-raw");
        QTest::newRow("containers") << QByteArray("availableContainerFormats")
                                    << QStringLiteral("audio/x-wav");
    }

    void describedLists()
    {
        QFETCH(QByteArray, property);
        QFETCH(QString, name);

        AudioRecorder recorder;
        const QVariantList list = recorder.property(property.constData()).toList();
        QVariantMap found;
        for (const QVariant &entry : list) {
            const QVariantMap map = entry.toMap();
            // QVariantMap sorts its keys, so description comes before name.
            QCOMPARE(map.keys(), (QStringList { QStringLiteral("description"), QStringLiteral("name") }));
            if (map.value(QStringLiteral("name")) == name)
                found = map;
        }
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        // The lists are rebuilt at each read but declared CONSTANT, so a second read has to give
        // equal content.
        QCOMPARE(recorder.property(property.constData()).toList(), list);
    }

    void descriptionsFollowTheValue()
    {
        AudioRecorder recorder;
        recorder.setInput(QStringLiteral("alsa:null"));
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        recorder.setCodec(QStringLiteral("audio/x-raw"));

        // Finds the description through the list, so that the single-value getters are checked
        // against what the lists show for the same name.
        const auto descriptionOf = [&](const QByteArray &list, const QString &name) {
            const QVariantList entries = recorder.property(list.constData()).toList();
            for (const QVariant &entry : entries) {
                if (entry.toMap().value(QStringLiteral("name")) == name)
                    return entry.toMap().value(QStringLiteral("description")).toString();
            }
            return QString();
        };
        QCOMPARE(recorder.inputDescription(), descriptionOf("availableInputs", QStringLiteral("alsa:null")));
        QCOMPARE(recorder.containerFormatDescription(),
            descriptionOf("availableContainerFormats", QStringLiteral("audio/x-wav")));
        QCOMPARE(
            recorder.codecDescription(), descriptionOf("availableCodecs", QStringLiteral("audio/x-raw")));
    }

    void settersAnnounceChangesOnly_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("emitted");

        // SIGNAL puts a code digit before the signature, the form QSignalSpy expects for a signal
        // given as text.
        const QByteArray settings = SIGNAL(audioSettingsChanged());
        const QUrl location = QUrl::fromLocalFile(QStringLiteral("/tmp/recording.wav"));
        // Each property tested here has a row that writes its default, expecting no signal, and
        // one that writes a new value, expecting one. This row relies on "default:" being the
        // input a fresh recorder reports.
        QTest::newRow("input unchanged") << QByteArray("input") << QVariant(QStringLiteral("default:"))
                                         << QByteArray(SIGNAL(inputChanged())) << 0;
        QTest::newRow("input") << QByteArray("input") << QVariant(QStringLiteral("alsa:null"))
                               << QByteArray(SIGNAL(inputChanged())) << 1;
        QTest::newRow("container unchanged") << QByteArray("containerFormat") << QVariant(QString())
                                             << QByteArray(SIGNAL(containerFormatChanged())) << 0;
        QTest::newRow("container") << QByteArray("containerFormat") << QVariant(QStringLiteral("audio/x-wav"))
                                   << QByteArray(SIGNAL(containerFormatChanged())) << 1;
        QTest::newRow("output location unchanged") << QByteArray("outputLocation") << QVariant(QUrl())
                                                   << QByteArray(SIGNAL(outputLocationChanged(QUrl))) << 0;
        QTest::newRow("output location") << QByteArray("outputLocation") << QVariant(location)
                                         << QByteArray(SIGNAL(outputLocationChanged(QUrl))) << 1;
        QTest::newRow("bit rate unchanged") << QByteArray("bitRate") << QVariant(-1) << settings << 0;
        QTest::newRow("bit rate") << QByteArray("bitRate") << QVariant(64000) << settings << 1;
        QTest::newRow("sample rate unchanged") << QByteArray("sampleRate") << QVariant(-1) << settings << 0;
        QTest::newRow("sample rate") << QByteArray("sampleRate") << QVariant(8000) << settings << 1;
        QTest::newRow("channels unchanged") << QByteArray("channelCount") << QVariant(-1) << settings << 0;
        QTest::newRow("channels") << QByteArray("channelCount") << QVariant(1) << settings << 1;
        QTest::newRow("codec unchanged") << QByteArray("codec") << QVariant(QString()) << settings << 0;
        QTest::newRow("codec") << QByteArray("codec") << QVariant(QStringLiteral("audio/x-raw")) << settings
                               << 1;
        // The enums travel as int, since a property of enum type accepts a number on writing.
        QTest::newRow("encoding mode unchanged")
            << QByteArray("encodingMode") << QVariant(int(AudioRecorder::ConstantQualityEncoding)) << settings
            << 0;
        QTest::newRow("encoding mode")
            << QByteArray("encodingMode") << QVariant(int(AudioRecorder::ConstantBitRateEncoding)) << settings
            << 1;
        QTest::newRow("quality unchanged")
            << QByteArray("quality") << QVariant(int(AudioRecorder::NormalQuality)) << settings << 0;
        QTest::newRow("quality") << QByteArray("quality") << QVariant(int(AudioRecorder::VeryHighQuality))
                                 << settings << 1;
    }

    void settersAnnounceChangesOnly()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, signal);
        QFETCH(int, emitted);

        AudioRecorder recorder;
        QSignalSpy spy(&recorder, signal.constData());
        // Counts settings signals in every row, to show below that input, container and location
        // changes do not raise them.
        QSignalSpy settings(&recorder, &AudioRecorder::audioSettingsChanged);
        // setProperty returns false for a name that is not a declared property, so a misspelt row
        // fails here.
        QVERIFY(recorder.setProperty(property.constData(), value));
        QCOMPARE(spy.count(), emitted);
        if (signal != QByteArray(SIGNAL(audioSettingsChanged())))
            QCOMPARE(settings.count(), 0);
        if (signal == QByteArray(SIGNAL(outputLocationChanged(QUrl))) && emitted)
            QCOMPARE(spy.at(0).at(0).toUrl(), value.toUrl());
        // The recorder takes the value, and reports it back at once.
        const QVariant read = recorder.property(property.constData());
        // toInt handles enum properties as well as plain int ones; the other values here, text and
        // a URL, compare as strings.
        if (value.userType() == QMetaType::Int)
            QCOMPARE(read.toInt(), value.toInt());
        else
            QCOMPARE(read.toString(), value.toString());
    }

    void settingsChangeKeepsTheOtherFields()
    {
        AudioRecorder recorder;
        recorder.setSampleRate(8000);
        recorder.setChannelCount(1);
        recorder.setBitRate(64000);
        // Each setter rewrites the whole settings object. If one started from empty settings, the
        // last call would leave 64000 but reset 8000 and 1 to -1.
        QCOMPARE(recorder.sampleRate(), 8000);
        QCOMPARE(recorder.channelCount(), 1);
        QCOMPARE(recorder.bitRate(), 64000);
    }

    void records()
    {
        // Declared before the recorder, so the folder is removed only after the recorder is gone.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QUrl location = QUrl::fromLocalFile(dir.filePath(QStringLiteral("take.wav")));

        AudioRecorder recorder;
        recorder.setInput(QStringLiteral("alsa:null"));
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        recorder.setOutputLocation(location);
        // The spies are made after the setters, so the one outputLocationChanged counted below can
        // come only from the actual location and not from setOutputLocation.
        QSignalSpy actual(&recorder, &AudioRecorder::actualLocationChanged);
        QSignalSpy output(&recorder, &AudioRecorder::outputLocationChanged);
        QSignalSpy state(&recorder, &AudioRecorder::stateChanged);
        QSignalSpy status(&recorder, &AudioRecorder::statusChanged);
        QSignalSpy errors(&recorder, &AudioRecorder::errorChanged);

        recorder.record();
        // The QTRY macros run the event loop until the condition holds or time runs out, so the
        // recorder can report its progress meanwhile.
        QTRY_COMPARE(actual.count(), 1);
        QCOMPARE(actual.at(0).at(0).toUrl(), location);
        QCOMPARE(output.count(), 1);
        QCOMPARE(output.at(0).at(0).toUrl(), location);
        QCOMPARE(recorder.actualLocation(), location);
        QCOMPARE(state.at(0).at(0).value<AudioRecorder::State>(), AudioRecorder::RecordingState);
        QTRY_COMPARE(recorder.status(), AudioRecorder::RecordingStatus);
        QTRY_VERIFY(recorder.duration() > 0);

        recorder.stop();
        QTRY_COMPARE(recorder.state(), AudioRecorder::StoppedState);
        // The file is read only after LoadedStatus, since the recorder completes it after stop().
        QTRY_COMPARE(recorder.status(), AudioRecorder::LoadedStatus);
        QCOMPARE(state.last().at(0).value<AudioRecorder::State>(), AudioRecorder::StoppedState);
        // A lower bound: the test does not fix the exact sequence of statuses.
        QVERIFY(status.count() >= 3);
        QCOMPARE(errors.count(), 0);

        // A WAV file.
        QFile file(location.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A RIFF header is 4 bytes of tag, 4 of size and 4 of form type, so WAVE sits at offset 8;
        // the size is not checked.
        const QByteArray header = file.read(12);
        QCOMPARE(header.left(4), QByteArray("RIFF"));
        QCOMPARE(header.mid(8, 4), QByteArray("WAVE"));
    }

    void recordingIntoAMissingFolderFails()
    {
        AudioRecorder recorder;
        recorder.setInput(QStringLiteral("alsa:null"));
        recorder.setContainerFormat(QStringLiteral("audio/x-wav"));
        recorder.setOutputLocation(QUrl::fromLocalFile(QStringLiteral("/nonexistent-folder/take.wav")));
        QSignalSpy errors(&recorder, &AudioRecorder::errorChanged);
        // The spy is in place before record(), so an error reported during the call itself is
        // counted too.
        recorder.record();
        QTRY_VERIFY(errors.count() > 0);
        QVERIFY(recorder.error() != AudioRecorder::NoError);
        // The signal's argument, cast in onErrorChanged, must agree with the getter, cast in
        // error().
        QCOMPARE(errors.at(0).at(0).value<AudioRecorder::Error>(), recorder.error());
        QVERIFY(!recorder.errorString().isEmpty());
    }
};

// The moc file included next is needed because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAudioRecorder)
#include "tst_audiorecorder.moc"
