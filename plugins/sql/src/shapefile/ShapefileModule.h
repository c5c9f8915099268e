#pragma once

#include "DbfModule.h"
#include "ShapeRecord.h"
#include "Shapefile.h"

#include <sqlite3.h>

// A SHAPEFILE table: the attribute columns of the DBF table and one geometry column of GeoPackage blobs.
class ShapefileVTab : public DbfVTab
{
public:
    explicit ShapefileVTab(sqlite3 *db);
    ~ShapefileVTab() override;

    Shapefile m_Shapefile;
    QString m_ShapeFieldName = QStringLiteral("Shape");
    int m_Srid = -1;
};

class ShapefileVTabCursor : public DbfVTabCursor
{
public:
    explicit ShapefileVTabCursor(ShapefileVTab *table);
    ~ShapefileVTabCursor() override;

    // The current row's geometry as the result: NULL when its record does not read or decode.
    void setShapeResult(sqlite3_context *context);

    ShapefileVTab *m_ShapeTable = nullptr;
    ShapeRecord m_ShapeRecord;
    // The row m_ShapeRecord was read for; shapes are read only when the column is asked for.
    qint32 m_ShapeRow = -1;
    bool m_ShapeRead = false;

private:
    static Shapefile &shapefileOf(ShapefileVTab *table);
};

class ShapefileModule
{
public:
    ShapefileModule() = delete;

    static void registerModule(sqlite3 *db);

    static int xCreate(
        sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr);
    static int xConnect(
        sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr);
    static int xBestIndex(sqlite3_vtab *pVTab, sqlite3_index_info *info);
    static int xOpen(sqlite3_vtab *pVTab, sqlite3_vtab_cursor **ppCursor);
    static int xFilter(
        sqlite3_vtab_cursor *cursor, int idxNum, const char *idxStr, int argc, sqlite3_value **argv);
    static int xNext(sqlite3_vtab_cursor *cursor);
    static int xEof(sqlite3_vtab_cursor *cursor);
    static int xColumn(sqlite3_vtab_cursor *cursor, sqlite3_context *context, int i);
    static int xRowid(sqlite3_vtab_cursor *cursor, sqlite3_int64 *pRowid);

    static const sqlite3_module m_Module;
};
