/*
 * Switches every logging category under "Terrik.Corvala." on or off through Qt's process-wide
 * filter rules.
 */
#include "Debug.h"

#include <QLoggingCategory>
#include <QString>

void Debug::setAllEnabled(bool enabled)
{
    QLoggingCategory::setFilterRules(QStringLiteral("Terrik.Corvala.* = %1")
                                         .arg(enabled ? QStringLiteral("true") : QStringLiteral("false")));
}

void Debug::loadFilterRules() { }
