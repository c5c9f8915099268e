/*
 * Declares the QObject that QML uses to pick an input, set up the encoder and run a recording.
 * Properties read through to one QAudioRecorder member, and changes are announced by the signals
 * named as NOTIFY. The encoder properties share a single signal, audioSettingsChanged, because
 * they are fields of one settings object; the supported sample rates use it too, as they depend on
 * those settings. The nested enums mirror Qt's by value, which lets the source file convert by
 * plain casts.
 */
#pragma once

#include <QAudioRecorder>
#include <QMediaRecorder>
#include <QMultimedia>
#include <QObject>
#include <QUrl>
#include <QVariantList>

// The QML type "AudioRecorder": Qt's audio recorder with its inputs, formats, codecs, encoder settings
// and recording state as properties.
class AudioRecorder : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString defaultInput READ defaultInput CONSTANT)
    // Lists of {name, description} maps, made afresh at each read.
    Q_PROPERTY(QVariantList availableInputs READ availableInputs CONSTANT)
    Q_PROPERTY(QVariantList availableCodecs READ availableCodecs CONSTANT)
    Q_PROPERTY(QVariantList availableContainerFormats READ availableContainerFormats CONSTANT)
    // Sample rates supported with the current encoder settings.
    Q_PROPERTY(QVariantList availableSampleRates READ availableSampleRates NOTIFY audioSettingsChanged)
    Q_PROPERTY(bool continuousSampleRates READ continuousSampleRates NOTIFY audioSettingsChanged)
    Q_PROPERTY(QString input READ input WRITE setInput NOTIFY inputChanged)
    Q_PROPERTY(QString inputDescription READ inputDescription NOTIFY inputChanged)
    Q_PROPERTY(
        QString containerFormat READ containerFormat WRITE setContainerFormat NOTIFY containerFormatChanged)
    Q_PROPERTY(
        QString containerFormatDescription READ containerFormatDescription NOTIFY containerFormatChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    // Milliseconds recorded.
    Q_PROPERTY(qint64 duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QUrl actualLocation READ actualLocation NOTIFY actualLocationChanged)
    Q_PROPERTY(QUrl outputLocation READ outputLocation WRITE setOutputLocation NOTIFY outputLocationChanged)
    Q_PROPERTY(Error error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(AvailabilityStatus availability READ availability NOTIFY availabilityChanged)
    Q_PROPERTY(bool available READ available NOTIFY availableChanged)
    Q_PROPERTY(QString codec READ codec WRITE setCodec NOTIFY audioSettingsChanged)
    Q_PROPERTY(QString codecDescription READ codecDescription NOTIFY audioSettingsChanged)
    Q_PROPERTY(int bitRate READ bitRate WRITE setBitRate NOTIFY audioSettingsChanged)
    Q_PROPERTY(int sampleRate READ sampleRate WRITE setSampleRate NOTIFY audioSettingsChanged)
    Q_PROPERTY(int channelCount READ channelCount WRITE setChannelCount NOTIFY audioSettingsChanged)
    Q_PROPERTY(EncodingMode encodingMode READ encodingMode WRITE setEncodingMode NOTIFY audioSettingsChanged)
    Q_PROPERTY(EncodingQuality quality READ quality WRITE setQuality NOTIFY audioSettingsChanged)

public:
    // The enumerators take their numbers from QMediaRecorder, so a static_cast keeps the meaning
    // in either direction. A new enumerator needs a matching Qt value. Declaring them here gives
    // QML the names, such as AudioRecorder.RecordingState.
    enum State {
        StoppedState = QMediaRecorder::StoppedState,
        RecordingState = QMediaRecorder::RecordingState,
        PausedState = QMediaRecorder::PausedState,
    };
    Q_ENUM(State)

    enum Status {
        // Finer than State: stopping sets the state to StoppedState, while the status can still
        // pass through FinalizingStatus as the file is completed.
        UnavailableStatus = QMediaRecorder::UnavailableStatus,
        UnloadedStatus = QMediaRecorder::UnloadedStatus,
        LoadingStatus = QMediaRecorder::LoadingStatus,
        LoadedStatus = QMediaRecorder::LoadedStatus,
        StartingStatus = QMediaRecorder::StartingStatus,
        RecordingStatus = QMediaRecorder::RecordingStatus,
        PausedStatus = QMediaRecorder::PausedStatus,
        FinalizingStatus = QMediaRecorder::FinalizingStatus,
    };
    Q_ENUM(Status)

    enum Error {
        NoError = QMediaRecorder::NoError,
        ResourceError = QMediaRecorder::ResourceError,
        FormatError = QMediaRecorder::FormatError,
        OutOfSpaceError = QMediaRecorder::OutOfSpaceError,
    };
    Q_ENUM(Error)

    enum EncodingQuality {
        VeryLowQuality = QMultimedia::VeryLowQuality,
        LowQuality = QMultimedia::LowQuality,
        NormalQuality = QMultimedia::NormalQuality,
        HighQuality = QMultimedia::HighQuality,
        VeryHighQuality = QMultimedia::VeryHighQuality,
    };
    Q_ENUM(EncodingQuality)

    enum EncodingMode {
        // The mode decides which property steers the encoder: quality for constant quality,
        // bitRate for the constant and average bit rate modes.
        ConstantQualityEncoding = QMultimedia::ConstantQualityEncoding,
        ConstantBitRateEncoding = QMultimedia::ConstantBitRateEncoding,
        AverageBitRateEncoding = QMultimedia::AverageBitRateEncoding,
        TwoPassEncoding = QMultimedia::TwoPassEncoding,
    };
    Q_ENUM(EncodingMode)

    enum AvailabilityStatus {
        Available = QMultimedia::Available,
        // Named differently from Qt's ServiceMissing; the number is the same.
        Unavailable = QMultimedia::ServiceMissing,
        Busy = QMultimedia::Busy,
        // Qt calls this ResourceError too, but the unscoped enum Error already puts that name in
        // the class, so a second enumerator of that name would not compile.
        ResourceMissing = QMultimedia::ResourceError,
    };
    Q_ENUM(AvailabilityStatus)

    explicit AudioRecorder(QObject *parent = nullptr);

    QString defaultInput() const;
    QVariantList availableInputs() const;
    QVariantList availableCodecs() const;
    QVariantList availableContainerFormats() const;
    QVariantList availableSampleRates() const;
    // When true, rates between those listed by availableSampleRates are accepted too.
    bool continuousSampleRates() const;

    QString input() const;
    // Takes a name as found in availableInputs, not a description.
    void setInput(const QString &input);
    QString inputDescription() const;
    QString containerFormat() const;
    void setContainerFormat(const QString &format);
    QString containerFormatDescription() const;
    double volume() const;
    void setVolume(double volume);
    qint64 duration() const;
    // Where the recorder really writes, known once it has settled on a location; outputLocation is
    // what was asked for.
    QUrl actualLocation() const;
    QUrl outputLocation() const;
    void setOutputLocation(const QUrl &location);
    Error error() const;
    QString errorString() const;
    State state() const;
    Status status() const;
    AvailabilityStatus availability() const;
    bool available() const;

    QString codec() const;
    void setCodec(const QString &codec);
    QString codecDescription() const;
    // -1 until a value is set, as for sampleRate and channelCount.
    int bitRate() const;
    void setBitRate(int bitRate);
    int sampleRate() const;
    void setSampleRate(int sampleRate);
    int channelCount() const;
    void setChannelCount(int channelCount);
    EncodingMode encodingMode() const;
    void setEncodingMode(EncodingMode mode);
    EncodingQuality quality() const;
    void setQuality(EncodingQuality quality);

    Q_INVOKABLE void pause();
    Q_INVOKABLE void record();
    Q_INVOKABLE void stop();

signals:
    void inputChanged();
    void volumeChanged(double volume);
    void durationChanged(qint64 duration);
    void containerFormatChanged();
    void actualLocationChanged(const QUrl &location);
    void outputLocationChanged(const QUrl &location);
    // Covers codec, bit rate, sample rate, channel count, encoding mode and quality at once, so
    // QML re-reads each binding on them when one changes. It carries no value for that reason.
    void audioSettingsChanged();
    // The enum arguments are written with the class name because moc records types as spelled, and
    // only the full name matches the registered metatype.
    void errorChanged(AudioRecorder::Error error);
    void stateChanged(AudioRecorder::State state);
    void statusChanged(AudioRecorder::Status status);
    void availabilityChanged(AudioRecorder::AvailabilityStatus status);
    void availableChanged(bool available);

private slots:
    // These receive Qt's enums and re-emit them as this class's types; signals whose arguments
    // need no conversion are connected straight through.
    void onErrorChanged(QMediaRecorder::Error error);
    void onStateChanged(QMediaRecorder::State state);
    void onStatusChanged(QMediaRecorder::Status status);
    void onAvailablityChanged(QMultimedia::AvailabilityStatus status);

private:
    // Stores the whole settings object and emits audioSettingsChanged even when nothing differs;
    // callers check first.
    void updateAudioSettings(const QAudioEncoderSettings &settings);

    // Held by value, so it lives as long as this object and the getters need no null check.
    QAudioRecorder m_recorder;
};
