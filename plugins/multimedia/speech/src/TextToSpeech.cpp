/*
 * Wraps one QTextToSpeech so that QML can drive it. Setters and the speaking methods go straight
 * to that engine and getters read it afresh, so no value is stored a second time here. Changes
 * come back as engine signals, which the constructor connects to this object's own signals, partly
 * through slots that convert or drop the argument.
 */
#include "TextToSpeech.h"

#include "Voice.h"

#include <QQmlEngine>

namespace {

// Lets the script engine's garbage collector delete a voice that has no parent. An object returned
// from a property read otherwise stays in C++ ownership, and each read would leak one.
Voice *scriptOwned(Voice *voice)
{
    QQmlEngine::setObjectOwnership(voice, QQmlEngine::JavaScriptOwnership);
    return voice;
}

} // namespace

TextToSpeech::TextToSpeech(QObject *parent)
    : QObject(parent)
{
    // A signal argument that a connection made by name, or a queued one, can carry.
    static const int registered = qRegisterMetaType<State>();
    Q_UNUSED(registered)

    connect(&m_engine, &QTextToSpeech::stateChanged, this, &TextToSpeech::onStateChanged);
    connect(&m_engine, &QTextToSpeech::pitchChanged, this, &TextToSpeech::pitchChanged);
    connect(&m_engine, &QTextToSpeech::rateChanged, this, &TextToSpeech::rateChanged);
    // The signal is overloaded, so the double form has to be picked by name for the connection to
    // compile.
    connect(
        &m_engine, QOverload<double>::of(&QTextToSpeech::volumeChanged), this, &TextToSpeech::volumeChanged);
    connect(&m_engine, &QTextToSpeech::voiceChanged, this, &TextToSpeech::onVoiceChanged);
    connect(&m_engine, &QTextToSpeech::localeChanged, this, &TextToSpeech::onLocaleChanged);
}

TextToSpeech::State TextToSpeech::state() const
{
    return static_cast<State>(m_engine.state());
}

double TextToSpeech::pitch() const
{
    return m_engine.pitch();
}

// The setters leave the announcement to the engine's own change signals.
void TextToSpeech::setPitch(double pitch)
{
    m_engine.setPitch(pitch);
}

double TextToSpeech::rate() const
{
    return m_engine.rate();
}

void TextToSpeech::setRate(double rate)
{
    m_engine.setRate(rate);
}

double TextToSpeech::volume() const
{
    return m_engine.volume();
}

void TextToSpeech::setVolume(double volume)
{
    m_engine.setVolume(volume);
}

Voice *TextToSpeech::voice() const
{
    return scriptOwned(new Voice(m_engine.voice()));
}

void TextToSpeech::setVoice(Voice *voice)
{
    // Null leaves the current voice in place.
    if (voice)
        m_engine.setVoice(voice->voice());
}

QString TextToSpeech::locale() const
{
    return m_engine.locale().name();
}

void TextToSpeech::setLocale(const QString &locale)
{
    m_engine.setLocale(QLocale(locale));
}

QQmlListProperty<Voice> TextToSpeech::availableVoices()
{
    // With only count and at functions given, QML can read the list but not append to it or clear
    // it. Passing this lets the static functions find the engine.
    return QQmlListProperty<Voice>(this, nullptr, &TextToSpeech::voicesCount, &TextToSpeech::voiceAt);
}

QStringList TextToSpeech::availableLocales() const
{
    QStringList names;
    const QVector<QLocale> locales = m_engine.availableLocales();
    for (const QLocale &locale : locales)
        names.append(locale.name());
    return names;
}

void TextToSpeech::say(const QString &text)
{
    m_engine.say(text);
}

void TextToSpeech::pause()
{
    m_engine.pause();
}

void TextToSpeech::resume()
{
    m_engine.resume();
}

void TextToSpeech::stop()
{
    m_engine.stop();
}

void TextToSpeech::onStateChanged(QTextToSpeech::State state)
{
    emit stateChanged(static_cast<State>(state));
}

void TextToSpeech::onVoiceChanged(const QVoice &voice)
{
    Q_UNUSED(voice)
    emit voiceChanged();
}

void TextToSpeech::onLocaleChanged(const QLocale &locale)
{
    Q_UNUSED(locale)
    emit localeChanged();
    // The voices depend on the locale, so they are announced once listeners know of the new one.
    emit availableVoicesChanged();
}

int TextToSpeech::voicesCount(QQmlListProperty<Voice> *list)
{
    return static_cast<TextToSpeech *>(list->object)->m_engine.availableVoices().size();
}

Voice *TextToSpeech::voiceAt(QQmlListProperty<Voice> *list, int index)
{
    // The engine's list is read again here and may have changed since it was counted.
    const QVector<QVoice> voices = static_cast<TextToSpeech *>(list->object)->m_engine.availableVoices();
    // With one voice only index 0 passes; 1 and -1 give null instead of reaching at(), which
    // requires a valid index.
    if (index < 0 || index >= voices.size())
        return nullptr;
    return scriptOwned(new Voice(voices.at(index)));
}
