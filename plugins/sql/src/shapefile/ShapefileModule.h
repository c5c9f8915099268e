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

    // These stand for the DBF cursor's own in the module's functions, which see the cursor's own class:
    // the main and index files are read as they are now, and the geometry column follows the attributes.
    void rewind();
    int columnCount() const;
    void setResult(sqlite3_context *context, int i);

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
    : public SQLiteModule::Callbacks<ShapefileModule, ShapefileVTab, ShapefileVTabCursor, SQL_SHAPEFILE>
{
public:
    ShapefileModule() = delete;

    static void registerModule(sqlite3 *db);

    static int xCreate(
        sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr);

    static const sqlite3_module m_Module;
};
