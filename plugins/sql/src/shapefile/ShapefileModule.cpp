/*
 * Presents a shapefile set as an SQLite virtual table by adding one geometry column behind the
 * columns of the DBF table. xCreate opens the set, settles the SRID and declares the columns; the
 * cursor then leaves the attribute columns to DbfVTabCursor and reads a shape only when the
 * geometry column is asked for. The last shape read is kept with its row number, so rewind must
 * forget it.
 */
#include "ShapefileModule.h"

#include "ST_Projection.h"

const sqlite3_module ShapefileModule::m_Module = moduleTable();

ShapefileVTab::ShapefileVTab(sqlite3 *db)
    : DbfVTab(db)
    , m_Shapefile(m_DbfFile)
{ }

ShapefileVTab::~ShapefileVTab()
{
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
}

Shapefile &ShapefileVTabCursor::shapefileOf(ShapefileVTab *table)
{
    // The table of a missing file has no Shapefile: its record is never read.
    static DbfFile noFile;
    // Holds a reference to noFile, so noFile has to be declared first and outlive it.
    static Shapefile none(noFile);
    return table ? table->m_Shapefile : none;
}

ShapefileVTabCursor::ShapefileVTabCursor(ShapefileVTab *table)
    : DbfVTabCursor(table)
    , m_ShapeTable(table)
    , m_ShapeRecord(shapefileOf(table))
{ }

ShapefileVTabCursor::~ShapefileVTabCursor()
{
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
}

void ShapefileVTabCursor::rewind()
{
    // Without this reset, a new scan could return the shape kept from the earlier one for the same
    // row.
    m_ShapeRow = -1;
    if (m_ShapeTable) {
        m_ShapeTable->m_Shapefile.m_File.dropCache();
        m_ShapeTable->m_Shapefile.m_File.m_IndexFile.dropCache();
    }
    DbfVTabCursor::rewind();
}

int ShapefileVTabCursor::columnCount() const
{
    return m_ShapeTable ? DbfVTabCursor::columnCount() + 1 : 0;
}

void ShapefileVTabCursor::setResult(sqlite3_context *context, int i)
{
    // The geometry column's index equals the attribute count: with 3 attributes, 0 to 2 go to the
    // base and 3 is the shape. xCreate must therefore append that column last.
    if (i < DbfVTabCursor::columnCount())
        DbfVTabCursor::setResult(context, i);
    else
        setShapeResult(context);
}

void ShapefileVTabCursor::setShapeResult(sqlite3_context *context)
{
    // A failed read is remembered in m_ShapeRead as well, so it is not tried again for the same
    // row.
    if (m_ShapeRow != m_Row) {
        m_ShapeRow = m_Row;
        m_ShapeRead = m_ShapeRecord.read(m_Row);
    }
    const QByteArray blob = m_ShapeRead ? m_ShapeRecord.m_Shape.toBinary(m_ShapeTable->m_Srid) : QByteArray();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, as blob ends with this function.
    if (blob.isNull())
        sqlite3_result_null(context);
    else
        sqlite3_result_blob(context, blob.constData(), blob.size(), SQLITE_TRANSIENT);
}

void ShapefileModule::registerModule(sqlite3 *db)
{
    SQLiteModule::createModule(db, QStringLiteral("SHAPEFILE"), &m_Module, nullptr);
}

int ShapefileModule::xCreate(
    sqlite3 *db, void *pAux, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
{
    const char *function = Q_FUNC_INFO;
    qCDebug(SQL_SHAPEFILE) << function;
    return create(db, pAux, argc, argv, ppVTab, pzErr, function,
        [function](ShapefileVTab &table, const SQLiteModule::Parameters &parameters, QStringList &columns) {
            const QString shapeFieldName = parameters.value(QStringLiteral("shapefieldname"));
            if (!shapeFieldName.isEmpty())
                table.m_ShapeFieldName = shapeFieldName;
            qCDebug(SQL_SHAPEFILE) << function << "filePath:" << parameters.m_FilePath;
            if (!table.m_Shapefile.open(parameters.m_FilePath)) {
                qCWarning(SQL_SHAPEFILE) << function << "Unable to open:" << parameters.m_FilePath;
                return false;
            }

            bool given = false;
            const int srid = parameters.value(QStringLiteral("srid")).toInt(&given);
            // A numeric srid parameter wins, even 0. Without one, a positive looked-up SRID
            // replaces the one from the projection text, while a srid that is not a number keeps
            // the latter.
            if (given) {
                table.m_Srid = srid;
            } else {
                table.m_Srid = table.m_Shapefile.m_Srid;
                const int lookedUp = ST_Projection::lookupSrid(table.m_Shapefile.m_SpatialReference);
                if (lookedUp > 0 && parameters.value(QStringLiteral("srid")).isEmpty())
                    table.m_Srid = lookedUp;
            }

            table.addFields(columns);
            columns.append(SQLiteModule::quoteIdentifier(table.m_ShapeFieldName) + QLatin1Char(' ')
                + QString::fromLatin1(Shape::shapeTypeName(table.m_Shapefile.m_ShapeType)));
            return true;
        });
}
