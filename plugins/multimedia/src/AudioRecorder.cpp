/*
 * Wraps a QAudioRecorder for QML: getters read straight from the recorder, so no value is cached
 * here. Setters other than the volume's first compare with the recorder's current value, then
 * write the new one and emit the change signal themselves. Codec, rates, channels, mode and
 * quality live together in one QAudioEncoderSettings, so their setters copy it, alter one field
 * and hand it to updateAudioSettings. Changes that start in the recorder, such as state, status,
 * errors and duration, come back through the connections made in the constructor, with Qt's enums
 * cast to the class's own.
 */
#include "AudioRecorder.h"

#include "MultimediaLogging.h"

#include <QVariantMap>

namespace {

// Turns each name into a {name, description} map, calling describe once per name and keeping the
// order. The name is what the setters take, the description is for display; an empty list of names
// gives an empty list.
template<typename Describe>
QVariantList describedNames(const QStringList &names, Describe describe)
{
    QVariantList list;
    for (const QString &name : names)
        list.append(QVariantMap {
            { QStringLiteral("name"), name }, { QStringLiteral("description"), describe(name) } });
    return list;
}

} // namespace

AudioRecorder::AudioRecorder(QObject *parent)
    : QObject(parent)
{
    // Signal arguments that a connection made by name, or a queued one, can carry.
    static const int registered = (qRegisterMetaType<Error>(), qRegisterMetaType<State>(),
        qRegisterMetaType<Status>(), qRegisterMetaType<AvailabilityStatus>());
    // The static initialiser registers the types once, at the first construction; the comma
    // expression keeps only the last id, which nothing reads.
    Q_UNUSED(registered)

    connect(&m_recorder, &QMediaRecorder::volumeChanged, this, &AudioRecorder::volumeChanged);
    connect(&m_recorder, &QMediaRecorder::durationChanged, this, &AudioRecorder::durationChanged);
    connect(&m_recorder, &QMediaRecorder::actualLocationChanged, this, &AudioRecorder::actualLocationChanged);
    // Where the recording actually goes is announced as the output location too.
    connect(&m_recorder, &QMediaRecorder::actualLocationChanged, this, &AudioRecorder::outputLocationChanged);
    // In QMediaRecorder, error names both a getter and a signal, so QOverload has to pick the
    // signal.
    connect(&m_recorder, QOverload<QMediaRecorder::Error>::of(&QMediaRecorder::error), this,
        &AudioRecorder::onErrorChanged);
    connect(&m_recorder, &QMediaRecorder::stateChanged, this, &AudioRecorder::onStateChanged);
    connect(&m_recorder, &QMediaRecorder::statusChanged, this, &AudioRecorder::onStatusChanged);
    // availabilityChanged has two overloads: the status one goes through a cast to this class's
    // enum, the bool one feeds availableChanged directly.
    connect(&m_recorder, QOverload<QMultimedia::AvailabilityStatus>::of(&QMediaRecorder::availabilityChanged),
        this, &AudioRecorder::onAvailablityChanged);
    connect(&m_recorder, QOverload<bool>::of(&QMediaRecorder::availabilityChanged), this,
        &AudioRecorder::availableChanged);
}

QString AudioRecorder::defaultInput() const
{
    return m_recorder.defaultAudioInput();
}

QVariantList AudioRecorder::availableInputs() const
{
    return describedNames(m_recorder.audioInputs(),
        [this](const QString &name) { return m_recorder.audioInputDescription(name); });
}

QVariantList AudioRecorder::availableCodecs() const
{
    return describedNames(m_recorder.supportedAudioCodecs(),
        [this](const QString &name) { return m_recorder.audioCodecDescription(name); });
}

QVariantList AudioRecorder::availableContainerFormats() const
{
    return describedNames(m_recorder.supportedContainers(),
        [this](const QString &name) { return m_recorder.containerDescription(name); });
}

QVariantList AudioRecorder::availableSampleRates() const
{
    QVariantList rates;
    // The current encoder settings go in as a filter, so the list can differ after a codec change;
    // hence the property's audioSettingsChanged signal.
    const QList<int> supported = m_recorder.supportedAudioSampleRates(m_recorder.audioSettings());
    for (int rate : supported)
        rates.append(rate);
    return rates;
}

bool AudioRecorder::continuousSampleRates() const
{
    bool continuous = false;
    // Called for the flag alone; the returned list is dropped. It must use the same settings as
    // availableSampleRates, so that flag and list describe the same case.
    m_recorder.supportedAudioSampleRates(m_recorder.audioSettings(), &continuous);
    return continuous;
}

QString AudioRecorder::input() const
{
    return m_recorder.audioInput();
}

void AudioRecorder::setInput(const QString &input)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << input;
    // Writing the present value again is silent, which also keeps two-way bindings in QML from
    // signalling back and forth.
    if (m_recorder.audioInput() == input)
        return;
    m_recorder.setAudioInput(input);
    emit inputChanged();
}

QString AudioRecorder::inputDescription() const
{
    return m_recorder.audioInputDescription(m_recorder.audioInput());
}

QString AudioRecorder::containerFormat() const
{
    return m_recorder.containerFormat();
}

void AudioRecorder::setContainerFormat(const QString &format)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << format;
    if (m_recorder.containerFormat() == format)
        return;
    m_recorder.setContainerFormat(format);
    emit containerFormatChanged();
}

QString AudioRecorder::containerFormatDescription() const
{
    return m_recorder.containerDescription(m_recorder.containerFormat());
}

double AudioRecorder::volume() const
{
    return m_recorder.volume();
}

void AudioRecorder::setVolume(double volume)
{
    // The recorder announces a change itself.
    m_recorder.setVolume(volume);
}

qint64 AudioRecorder::duration() const
{
    return m_recorder.duration();
}

QUrl AudioRecorder::actualLocation() const
{
    return m_recorder.actualLocation();
}

QUrl AudioRecorder::outputLocation() const
{
    return m_recorder.outputLocation();
}

// outputLocationChanged has two sources: this setter, with the requested location, and the
// recorder's actualLocationChanged, with the one in use. Setting a location and then recording can
// therefore emit it twice.
void AudioRecorder::setOutputLocation(const QUrl &location)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO << location;
    if (m_recorder.outputLocation() == location)
        return;
    m_recorder.setOutputLocation(location);
    emit outputLocationChanged(location);
}

// The cast is by number and holds because the class's enumerators are defined from Qt's.
AudioRecorder::Error AudioRecorder::error() const
{
    return static_cast<Error>(m_recorder.error());
}

QString AudioRecorder::errorString() const
{
    return m_recorder.errorString();
}

AudioRecorder::State AudioRecorder::state() const
{
    return static_cast<State>(m_recorder.state());
}

AudioRecorder::Status AudioRecorder::status() const
{
    return static_cast<Status>(m_recorder.status());
}

AudioRecorder::AvailabilityStatus AudioRecorder::availability() const
{
    return static_cast<AvailabilityStatus>(m_recorder.availability());
}

bool AudioRecorder::available() const
{
    return m_recorder.isAvailable();
}

QString AudioRecorder::codec() const
{
    return m_recorder.audioSettings().codec();
}

void AudioRecorder::setCodec(const QString &codec)
{
    // audioSettings returns a copy, so the change takes effect only once updateAudioSettings hands
    // it back.
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.codec() == codec)
        return;
    settings.setCodec(codec);
    updateAudioSettings(settings);
}

QString AudioRecorder::codecDescription() const
{
    return m_recorder.audioCodecDescription(m_recorder.audioSettings().codec());
}

int AudioRecorder::bitRate() const
{
    return m_recorder.audioSettings().bitRate();
}

// With sample rate 8000 and one channel set, setting 64000 here stores all three, since the copy
// carries the other fields along.
void AudioRecorder::setBitRate(int bitRate)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.bitRate() == bitRate)
        return;
    settings.setBitRate(bitRate);
    updateAudioSettings(settings);
}

int AudioRecorder::sampleRate() const
{
    return m_recorder.audioSettings().sampleRate();
}

void AudioRecorder::setSampleRate(int sampleRate)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.sampleRate() == sampleRate)
        return;
    settings.setSampleRate(sampleRate);
    updateAudioSettings(settings);
}

int AudioRecorder::channelCount() const
{
    return m_recorder.audioSettings().channelCount();
}

void AudioRecorder::setChannelCount(int channelCount)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.channelCount() == channelCount)
        return;
    settings.setChannelCount(channelCount);
    updateAudioSettings(settings);
}

AudioRecorder::EncodingMode AudioRecorder::encodingMode() const
{
    return static_cast<EncodingMode>(m_recorder.audioSettings().encodingMode());
}

void AudioRecorder::setEncodingMode(EncodingMode mode)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.encodingMode() == static_cast<QMultimedia::EncodingMode>(mode))
        return;
    settings.setEncodingMode(static_cast<QMultimedia::EncodingMode>(mode));
    updateAudioSettings(settings);
}

AudioRecorder::EncodingQuality AudioRecorder::quality() const
{
    return static_cast<EncodingQuality>(m_recorder.audioSettings().quality());
}

void AudioRecorder::setQuality(EncodingQuality quality)
{
    QAudioEncoderSettings settings = m_recorder.audioSettings();
    if (settings.quality() == static_cast<QMultimedia::EncodingQuality>(quality))
        return;
    settings.setQuality(static_cast<QMultimedia::EncodingQuality>(quality));
    updateAudioSettings(settings);
}

void AudioRecorder::pause()
{
    m_recorder.pause();
}

// Only passes the request on: progress and failure are reported through stateChanged,
// statusChanged and errorChanged.
void AudioRecorder::record()
{
    m_recorder.record();
}

void AudioRecorder::stop()
{
    m_recorder.stop();
}

// Gives the signal this class's own enum, which QML and the registered metatype know; the other
// three enum slots do the same.
void AudioRecorder::onErrorChanged(QMediaRecorder::Error error)
{
    emit errorChanged(static_cast<Error>(error));
}

void AudioRecorder::onStateChanged(QMediaRecorder::State state)
{
    emit stateChanged(static_cast<State>(state));
}

void AudioRecorder::onStatusChanged(QMediaRecorder::Status status)
{
    emit statusChanged(static_cast<Status>(status));
}

void AudioRecorder::onAvailablityChanged(QMultimedia::AvailabilityStatus status)
{
    emit availabilityChanged(static_cast<AvailabilityStatus>(status));
}

// Takes a complete settings object and replaces the recorder's, so callers must start from the
// current one. It makes no comparison of its own: the setters return early when nothing changes,
// or the signal would fire needlessly.
void AudioRecorder::updateAudioSettings(const QAudioEncoderSettings &settings)
{
    qCDebug(FRAMEWORK_MULTIMEDIA) << Q_FUNC_INFO;
    m_recorder.setAudioSettings(settings);
    emit audioSettingsChanged();
}
