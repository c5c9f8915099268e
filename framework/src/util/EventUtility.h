#pragma once

#include <QKeySequence>
#include <QString>
#include <QVariantMap>

class QObject;

// Synthetic key presses and releases, delivered synchronously to an object.
class EventUtility
{
public:
    EventUtility() = delete;

    // A null `text` becomes the key's portable name ("A", "Return").
    static void sendKey(QObject *target, int key, Qt::KeyboardModifiers modifiers, const QString &text);
    static void sendKey(QObject *target, QChar character);
    // Reads "key", "modifiers" and "text".
    static void sendKey(QObject *target, const QVariantMap &description);
    static void sendKey(QObject *target, const QKeySequence &keySequence);
    // The sequence in the platform's native format, for example "Ctrl+C".
    static void sendKey(QObject *target, const QString &sequenceText);
    static void sendKey(QObject *target, QKeySequence::StandardKey standardKey);
};
