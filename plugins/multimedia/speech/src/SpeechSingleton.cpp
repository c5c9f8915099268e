/*
 * Asks Qt for its text-to-speech engine names without creating an engine.
 */
#include "SpeechSingleton.h"

#include <QTextToSpeech>

SpeechSingleton::SpeechSingleton(QObject *parent)
    : QObject(parent)
{ }

QStringList SpeechSingleton::availableEngines() const
{
    return QTextToSpeech::availableEngines();
}
