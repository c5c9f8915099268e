#pragma once

#include <QString>

namespace QGVImpl {

// The core's logging switches for all categories whose names begin with a prefix. A namesake of the
// framework's class; it stays in this namespace so the two never meet.
class DebugUtility
{
public:
    // Switches every message type of the prefix's categories on or off, and forgets rules loaded before.
    static void setAllEnabled(const QString &prefix, const bool &enabled);

    // Loads Qt's logging rules (qtlogging.ini in Qt's data folder and in the user's QtProject settings,
    // the file named by QT_LOGGING_CONF, then QT_LOGGING_RULES; later rules win) and applies them to the
    // prefix's categories on top of the switch.
    static void loadLoggingFilterRules(const QString &prefix);
};

} // namespace QGVImpl
