/*
 * Chooses its back-end once, on construction, and forwards both calls to it.
 */
#include "Vibration.h"

#include "VibrationInterface.h"
#include "VibrationPlatform.h"

Vibration::Vibration(QObject *parent)
    : QObject(parent)
    , m_backend(VibrationPlatform::getPlatform())
{
    // Created without a parent; from here on it is deleted with this object.
    m_backend->setParent(this);
}

bool Vibration::supported() const
{
    return m_backend->supported();
}

void Vibration::vibrate()
{
    m_backend->vibrate();
}
