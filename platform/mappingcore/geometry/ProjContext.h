#pragma once

#include <proj.h>

#include <QString>

#include <memory>

namespace QGVImpl {

struct ProjDeleter
{
    void operator()(PJ *object) const { proj_destroy(object); }
};

// A PROJ object that is destroyed with its holder.
using ProjObject = std::unique_ptr<PJ, ProjDeleter>;

// The calling thread's PROJ context. PROJ contexts must not be shared between threads, so each thread
// gets its own on first use; it lives until the thread ends. PROJ's own messages are kept quiet: the core
// answers for failures itself.
class ProjContext
{
public:
    static PJ_CONTEXT *current();
    // The folder PROJ searches for grids, on every thread's context (each takes a change at its next use);
    // PROJ's own data folder until set.
    static QString searchPath();
    static void setSearchPath(const QString &path);

    // A CRS from the database, EPSG first, then ESRI; null for a code neither knows.
    static ProjObject crsFromCode(int code);
    // A CRS from well-known text; null for text PROJ cannot read as a CRS.
    static ProjObject crsFromWkt(const QString &text);
    // The code of the object's EPSG or ESRI identifier; -1 when it has none.
    static int codeOf(const PJ *object);
    // codeOf, or for an object without identifier the EPSG code of PROJ's full (100 %) match; -1 for none.
    static int identifiedCode(PJ *object);
    static QString wkt(const PJ *object);
};

} // namespace QGVImpl
