#include "SettingsSections.h"

#include <QSettings>

void SettingsSections::parseAll(QSettings &settings)
{
    // Only Qt's INI store reads by sections; the registry, the property lists and the JSON files are
    // read whole.
#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
    const bool sections = settings.format() == QSettings::IniFormat;
#else
    const bool sections
        = settings.format() == QSettings::NativeFormat || settings.format() == QSettings::IniFormat;
#endif
    // Listing the keys parses every section, where no group is open (as when the stores open or re-read
    // their file; inside a group Qt parses only that group's section).
    if (sections)
        settings.allKeys();
}
