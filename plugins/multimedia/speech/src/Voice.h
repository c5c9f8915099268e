/*
 * Wraps a copy of a QVoice so that QML can read its name, gender and age, and so that
 * TextToSpeech::setVoice can take the copy back through voice(). The copy is const, which is why
 * the properties need no change signals.
 */
#pragma once

#include <QObject>
#include <QVoice>

// The uncreatable QML type "Voice": one voice of a text-to-speech engine.
class Voice : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(Gender gender READ gender CONSTANT)
    Q_PROPERTY(Age age READ age CONSTANT)

public:
    // Values come from QVoice, so gender() can cast directly.
    enum Gender { Male = QVoice::Male, Female = QVoice::Female, Unknown = QVoice::Unknown };
    Q_ENUM(Gender)

    enum Age {
        Child = QVoice::Child,
        Teenager = QVoice::Teenager,
        Adult = QVoice::Adult,
        Senior = QVoice::Senior,
        Other = QVoice::Other,
    };
    Q_ENUM(Age)

    explicit Voice(const QVoice &voice, QObject *parent = nullptr);

    QString name() const { return m_voice.name(); }
    Gender gender() const { return static_cast<Gender>(m_voice.gender()); }
    Age age() const { return static_cast<Age>(m_voice.age()); }
    QVoice voice() const { return m_voice; }

private:
    const QVoice m_voice;
};
