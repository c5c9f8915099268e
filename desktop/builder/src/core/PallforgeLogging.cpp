/*
 * Defines the two logging categories, whose names logging rules can match.
 */
#include "PallforgeLogging.h"

Q_LOGGING_CATEGORY(PALLFORGE_PLUGIN, "Terrik.Pallforge.Plugin")
Q_LOGGING_CATEGORY(PALLFORGE_CORE, "Terrik.Pallforge.Core")
