/*
 * Makes two C++ classes available to QML, which must happen before QML importing them loads.
 */
#include "PallbuildTypes.h"

#include "AndroidConfig.h"
#include "Pallbuild.h"

#include <QtQml>

void registerPallbuildTypes()
{
    const char uri[] = "Terrik.Pallbuild";
    qmlRegisterType<Pallbuild>(uri, 1, 0, "Pallbuild");
    qmlRegisterType<AndroidConfig>(uri, 1, 0, "AndroidConfig");
}
