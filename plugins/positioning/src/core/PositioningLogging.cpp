#include "PositioningLogging.h"

Q_LOGGING_CATEGORY(POSITIONING, "Terrik.Corvala.Positioning")
Q_LOGGING_CATEGORY(POSITIONING_POSITIONSOURCE, "Terrik.Corvala.Positioning.PositionSource")
Q_LOGGING_CATEGORY(POSITIONING_POSITION, "Terrik.Corvala.Positioning.Position")
Q_LOGGING_CATEGORY(POSITIONING_SATELLITEINFOSOURCE, "Terrik.Corvala.Positioning.SatelliteInfoSource")
// The name is spelt this way in filter rules that apps already ship.
Q_LOGGING_CATEGORY(POSITIONING_SATELLITELISTMODEL, "Terrik.Corvala.Positioning.SatellistListModel")
Q_LOGGING_CATEGORY(POSITIONING_NMEAPARSER, "Terrik.Corvala.Positioning.NmeaParser")
Q_LOGGING_CATEGORY(CORVALA_POSITIONING, "corvala.positioning")
