#pragma once

class QString;
class ST_Projection;

// One shared projection per SRID and per definition text for the process, so that a definition is
// looked up and built once. Only valid projections are kept; the references handed out stay valid
// until clear(). GUI thread only.
class ST_ProjectionCache
{
public:
    ST_ProjectionCache() = delete;

    static const ST_Projection &get(int srid);
    static const ST_Projection &get(const QString &text);
    static void clear();

    // No projection, SRID -1: what get() gives for everything that cannot be built.
    static const ST_Projection &nullSpatialReference();
};
