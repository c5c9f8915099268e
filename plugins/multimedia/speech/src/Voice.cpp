/*
 * Copies the given QVoice, so later engine changes don't affect it.
 */
#include "Voice.h"

Voice::Voice(const QVoice &voice, QObject *parent)
    : QObject(parent)
    , m_voice(voice)
{ }
