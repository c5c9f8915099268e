/*
 * Defines the logging category that the recorder's debug messages go to.
 */
#include "MultimediaLogging.h"

Q_LOGGING_CATEGORY(FRAMEWORK_MULTIMEDIA, "Terrik.Corvala.Multimedia")
