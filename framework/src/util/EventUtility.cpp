/*
 * Turns several descriptions of a key stroke into a press event and a release event per key. The
 * overloads for a character, a map and a key sequence work out key code, modifiers and text for
 * the first overload, which builds the events; sequence text and standard keys go through the key
 * sequence overload. Delivery is synchronous, so the events can live on the stack.
 */
#include "EventUtility.h"

#include <QCoreApplication>
#include <QKeyEvent>

void EventUtility::sendKey(QObject *target, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    if (!target)
        return;

    const QString eventText = text.isNull() ? QKeySequence(key).toString(QKeySequence::PortableText) : text;

    QKeyEvent press(QEvent::KeyPress, key, modifiers, eventText, false, 1);
    QCoreApplication::sendEvent(target, &press);

    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString());
    QCoreApplication::sendEvent(target, &release);
}

void EventUtility::sendKey(QObject *target, QChar character)
{
    // Qt's codes for Latin letters equal the upper-case characters: 'a' is sent as key 0x41 with
    // the text "a".
    sendKey(target, character.toUpper().unicode(), Qt::NoModifier, QString(character));
}

void EventUtility::sendKey(QObject *target, const QVariantMap &description)
{
    const QVariant key = description.value(QStringLiteral("key"));
    const QVariant modifiers = description.value(QStringLiteral("modifiers"));
    const QVariant text = description.value(QStringLiteral("text"));
    sendKey(target, key.isValid() ? key.toInt() : int(Qt::Key_unknown),
        Qt::KeyboardModifiers(modifiers.isValid() ? modifiers.toInt() : 0),
        text.isValid() ? text.toString() : QString());
}

void EventUtility::sendKey(QObject *target, const QKeySequence &keySequence)
{
    for (int i = 0; i < keySequence.count(); ++i) {
        // One integer holds both parts: Ctrl+C is 0x04000043, which splits into key 0x43 and the
        // Control modifier.
        const int combined = keySequence[static_cast<uint>(i)];
        sendKey(target, combined & ~Qt::KeyboardModifierMask,
            Qt::KeyboardModifiers(combined & Qt::KeyboardModifierMask), QStringLiteral(""));
    }
}

void EventUtility::sendKey(QObject *target, const QString &sequenceText)
{
    sendKey(target, QKeySequence::fromString(sequenceText, QKeySequence::NativeText));
}

void EventUtility::sendKey(QObject *target, QKeySequence::StandardKey standardKey)
{
    sendKey(target, QKeySequence(standardKey));
}
