#pragma once

#include <QString>

class QObject;

// Logging switches shared with the mapping runtime, filter rules from Qt's logging configuration
// file and object dumps into the log.
class DebugUtility
{
public:
    DebugUtility() = delete;

    static void setAllEnabled(const QString &prefix, bool enabled);
    static void loadLoggingFilterRules(const QString &prefix);

    static void dumpObject(const QString &label, const QObject *object);
    static void dumpProperties(const QObject *object);
    static void dumpDynamicProperties(const QObject *object);

private:
    // Mirrored on the application object so other modules of the process see the same state.
    inline static bool m_runtimeEnabled = false;
    inline static bool m_extrasEnabled = false;
};
