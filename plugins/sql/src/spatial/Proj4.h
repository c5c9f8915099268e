#pragma once

#include <QString>
#include <QStringList>

#include <proj.h>

// One projection of PROJ, built from a proj4 definition, and the process-wide PROJ set-up: one
// context, PROJ's files read through Qt (resource paths included), the search paths and a file
// finder. Geographic positions go in and come out in degrees, x the longitude.
// Everything here runs on the GUI thread.
class Proj4
{
public:
    // The full path of a PROJ data file, empty when not found.
    using ProjFileFinder = QString (*)(const QString &name);

    // Status codes of transform() besides 0 and PROJ's own error numbers.
    enum Status { NoSourceProjection = -1001, NoTargetProjection = -1002 };

    Proj4();
    explicit Proj4(const QString &definition);
    Proj4(const Proj4 &other);
    Proj4 &operator=(const Proj4 &other);
    virtual ~Proj4();

    virtual void clear();

    // PROJ's expanded definition; empty without a projection.
    QString definition() const { return m_definition; }
    void setDefinition(const QString &definition);

    bool isValid() const { return m_projection; }
    bool isGeographic() const { return m_geographic; }
    bool isGeocentric() const { return m_geocentric; }

    // Transforms one position in place; without z in two dimensions. 0 on success.
    int transform(const Proj4 &target, double &x, double &y, double *z = nullptr) const;

    static QString errorString(int code);

    static void initialize();
    static void setFileFinder(ProjFileFinder finder);
    static QString fileFinder(const QString &name);
    static void setSearchPaths(const QStringList &paths);
    // The paths last given, without PROJ's own data folder that follows them.
    static QStringList searchPaths() { return m_SearchPaths; }

private:
    // PROJ's file access through QFile: read-only, so writing, making folders, removing and renaming
    // are refused.
    static PROJ_FILE_HANDLE *pj_qio_fopen(
        PJ_CONTEXT *ctx, const char *filename, PROJ_OPEN_ACCESS access, void *);
    static size_t pj_qio_fread(PJ_CONTEXT *ctx, PROJ_FILE_HANDLE *file, void *buffer, size_t size, void *);
    static size_t pj_qio_fwrite(
        PJ_CONTEXT *ctx, PROJ_FILE_HANDLE *file, const void *buffer, size_t size, void *);
    static int pj_qio_fseek(PJ_CONTEXT *ctx, PROJ_FILE_HANDLE *file, long long offset, int whence, void *);
    static unsigned long long pj_qio_ftell(PJ_CONTEXT *ctx, PROJ_FILE_HANDLE *file, void *);
    static void pj_qio_fclose(PJ_CONTEXT *ctx, PROJ_FILE_HANDLE *file, void *);
    static int pj_qio_exists(PJ_CONTEXT *ctx, const char *filename, void *);
    static int pj_qio_mkdir(PJ_CONTEXT *ctx, const char *filename, void *);
    static int pj_qio_unlink(PJ_CONTEXT *ctx, const char *filename, void *);
    static int pj_qio_rename(PJ_CONTEXT *ctx, const char *oldPath, const char *newPath, void *);
    static const char *_fileFinder(PJ_CONTEXT *ctx, const char *name, void *);

    PJ *m_projection = nullptr;
    QString m_definition;
    bool m_geographic = false;
    bool m_geocentric = false;

    static bool m_Initialized;
    static ProjFileFinder m_FileFinder;
    static QStringList m_SearchPaths;
};

// PROJ 9 reads the environment itself; this is for a PROJ built to ask the host instead.
extern "C" const char *Proj4GetEnv(const char *name);
