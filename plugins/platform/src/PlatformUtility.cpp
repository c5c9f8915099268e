/*
 * Tells whether a GUI application exists and is active; without one the answer is false.
 */
#include "PlatformUtility.h"

#include <QGuiApplication>

bool PlatformUtility::isApplicationForeground()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        && QGuiApplication::applicationState() == Qt::ApplicationActive;
}
