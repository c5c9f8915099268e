/*
 * Declares how QML controls speech: properties with change signals, invokable methods, and an enum
 * that mirrors Qt's. The property values live in m_engine, and private slots adapt those engine
 * signals whose arguments are Qt speech or locale types. The voice list is served by two static
 * functions, which get back to this object through the list's object pointer.
 */
#pragma once

#include "Voice.h"

#include <QObject>
#include <QQmlListProperty>
#include <QStringList>
#include <QTextToSpeech>

// The QML type "TextToSpeech": speaks text through Qt's default text-to-speech engine.
class TextToSpeech : public QObject
{
    Q_OBJECT

    Q_PROPERTY(State state READ state NOTIFY stateChanged)
    Q_PROPERTY(double pitch READ pitch WRITE setPitch NOTIFY pitchChanged)
    Q_PROPERTY(double rate READ rate WRITE setRate NOTIFY rateChanged)
    Q_PROPERTY(double volume READ volume WRITE setVolume NOTIFY volumeChanged)
    // Each read gives a new Voice, owned by the script engine.
    Q_PROPERTY(Voice *voice READ voice WRITE setVoice NOTIFY voiceChanged)
    // Language and territory joined by an underscore, as QLocale names them.
    Q_PROPERTY(QString locale READ locale WRITE setLocale NOTIFY localeChanged)
    // The voices of the current locale.
    Q_PROPERTY(QQmlListProperty<Voice> availableVoices READ availableVoices NOTIFY availableVoicesChanged)
    Q_PROPERTY(QStringList availableLocales READ availableLocales CONSTANT)

public:
    // Each value is taken from its Qt counterpart, which is what allows state() and onStateChanged
    // to convert with a plain cast.
    enum State {
        Ready = QTextToSpeech::Ready,
        Speaking = QTextToSpeech::Speaking,
        Paused = QTextToSpeech::Paused,
        BackendError = QTextToSpeech::BackendError,
    };
    Q_ENUM(State)

    explicit TextToSpeech(QObject *parent = nullptr);

    State state() const;
    double pitch() const;
    void setPitch(double pitch);
    double rate() const;
    void setRate(double rate);
    double volume() const;
    void setVolume(double volume);
    Voice *voice() const;
    void setVoice(Voice *voice);
    QString locale() const;
    void setLocale(const QString &locale);
    QQmlListProperty<Voice> availableVoices();
    QStringList availableLocales() const;

    Q_INVOKABLE void say(const QString &text);
    Q_INVOKABLE void pause();
    Q_INVOKABLE void resume();
    Q_INVOKABLE void stop();

signals:
    // The argument type is written with its class because moc records it as spelled, and that text
    // has to match the registered metatype name.
    void stateChanged(TextToSpeech::State state);
    void pitchChanged(double pitch);
    void rateChanged(double rate);
    void volumeChanged(double volume);
    void voiceChanged();
    void localeChanged();
    void availableVoicesChanged();

private slots:
    void onStateChanged(QTextToSpeech::State state);
    void onVoiceChanged(const QVoice &voice);
    void onLocaleChanged(const QLocale &locale);

private:
    // Counting creates no Voice, but each successful voiceAt call creates a new one, so reading
    // the same index twice gives two objects.
    static int voicesCount(QQmlListProperty<Voice> *list);
    static Voice *voiceAt(QQmlListProperty<Voice> *list, int index);

    // Held by value, so the engine lives exactly as long as this object.
    QTextToSpeech m_engine;
};
