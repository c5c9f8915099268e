#pragma once

#include <QObject>
#include <QStringList>

// The QML singleton "Speech".
class SpeechSingleton : public QObject
{
    Q_OBJECT

    // The names of the text-to-speech engines Qt finds, read afresh at each access.
    Q_PROPERTY(QStringList availableEngines READ availableEngines CONSTANT)

public:
    explicit SpeechSingleton(QObject *parent = nullptr);

    QStringList availableEngines() const;
};
