/*
 * Defines the logging category whose messages carry the name Terrik.Pallbuild.
 */
#include "PallbuildLogging.h"

Q_LOGGING_CATEGORY(PALLBUILD_CORE, "Terrik.Pallbuild")
