#pragma once

#include <QString>

class QSettings;

// The storage permission both settings stores ask for before they touch their file.
class SettingsPermission
{
public:
    SettingsPermission() = delete;

    // Android asks for the permission; a refusal is only reported (on the QML channel, naming the
    // function) and the access goes on. The desktop has nothing to ask.
    static void ask(const QSettings *settings, const char *function, const QString &permission);
};
