#pragma once

// What PositionSource and SatelliteInfoSource share in front of Qt's position and satellite sources.
namespace SourceState {

// Stores the error a Qt source reported, as the front-end's enumeration of the same names; false for
// NoError, which the front-ends do not pass on.
template<typename Error, typename QtError>
bool takeError(QtError error, Error &stored)
{
    switch (error) {
    case QtError::AccessError:
        stored = Error::AccessError;
        return true;
    case QtError::ClosedError:
        stored = Error::ClosedError;
        return true;
    case QtError::NoError:
        return false;
    default:
        stored = Error::UnknownSourceError;
        return true;
    }
}

// Sets the update interval on the source in use, or stores it for a later one; true when the interval
// the front-end reports changed.
template<typename Source>
bool setUpdateInterval(Source *source, int &stored, int msec)
{
    if (source) {
        const int before = source->updateInterval();
        stored = msec;
        if (before == msec)
            return false;
        source->setUpdateInterval(msec);
        return source->updateInterval() != before;
    }
    if (msec == stored)
        return false;
    stored = msec;
    return true;
}

// A single update begins: active until it ends. True when the activity changed.
inline bool beginSingleUpdate(bool &active, bool &pending)
{
    if (active)
        return false;
    active = true;
    pending = true;
    return true;
}

inline bool endSingleUpdate(bool &active, bool &pending)
{
    pending = false;
    if (!active)
        return false;
    active = false;
    return true;
}

} // namespace SourceState
