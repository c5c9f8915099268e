#pragma once

#include <QLoggingCategory>

// The plugin entry (registration, engine set-up, singleton provider) and the rest of the module.
Q_DECLARE_LOGGING_CATEGORY(PALLFORGE_PLUGIN)
Q_DECLARE_LOGGING_CATEGORY(PALLFORGE_CORE)
