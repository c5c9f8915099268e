#include "ShapefileModule.h"

#include "SQLiteModule.h"
#include "ST_Projection.h"
#include "SqlLogging.h"

const sqlite3_module ShapefileModule::m_Module = {
    1, // iVersion
    &ShapefileModule::xCreate, &ShapefileModule::xConnect, &ShapefileModule::xBestIndex,
    &SQLiteModule::xDisconnect, &SQLiteModule::xDestroy, &ShapefileModule::xOpen, &SQLiteModule::xClose,
    &ShapefileModule::xFilter, &ShapefileModule::xNext, &ShapefileModule::xEof, &ShapefileModule::xColumn,
    &ShapefileModule::xRowid,
    nullptr, // xUpdate
    nullptr, // xBegin
    nullptr, // xSync
    nullptr, // xCommit
    nullptr, // xRollback
    nullptr, // xFindFunction
    nullptr, // xRename
    nullptr, // xSavepoint
    nullptr, // xRelease
    nullptr, // xRollbackTo
    nullptr, // xShadowName
};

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

void ShapefileVTabCursor::setShapeResult(sqlite3_context *context)
{
    if (m_ShapeRow != m_Row) {
        m_ShapeRow = m_Row;
        m_ShapeRead = m_ShapeRecord.read(m_Row);
    }
    const QByteArray blob = m_ShapeRead ? m_ShapeRecord.m_Shape.toBinary(m_ShapeTable->m_Srid) : QByteArray();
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
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
    SQLiteModule::restrictToDirectUse(db);
    const SQLiteModule::Parameters parameters(argc, argv, 1, SQLiteModule::kParamFilePath);
    if (parameters.m_Error) {
        *pzErr = parameters.toError();
        return SQLITE_ERROR;
    }
    if (pAux && !parameters.checkFilePath(db, ppVTab))
        return SQLITE_OK;

    auto *table = new ShapefileVTab(db);
    const QString shapeFieldName = parameters.value(QStringLiteral("shapefieldname"));
    if (!shapeFieldName.isEmpty())
        table->m_ShapeFieldName = shapeFieldName;
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO << "filePath:" << parameters.m_FilePath;
    if (!table->m_Shapefile.open(parameters.m_FilePath)) {
        qCWarning(SQL_SHAPEFILE) << Q_FUNC_INFO << "Unable to open:" << parameters.m_FilePath;
        delete table;
        return SQLITE_CANTOPEN;
    }

    bool given = false;
    const int srid = parameters.value(QStringLiteral("srid")).toInt(&given);
    if (given) {
        table->m_Srid = srid;
    } else {
        table->m_Srid = table->m_Shapefile.m_Srid;
        const int lookedUp = ST_Projection::lookupSrid(table->m_Shapefile.m_SpatialReference);
        if (lookedUp > 0 && parameters.value(QStringLiteral("srid")).isEmpty())
            table->m_Srid = lookedUp;
    }

    QStringList columns;
    table->addFields(columns);
    columns.append(SQLiteModule::quoteIdentifier(table->m_ShapeFieldName) + QLatin1Char(' ')
        + QString::fromLatin1(Shape::shapeTypeName(table->m_Shapefile.m_ShapeType)));
    const int result
        = SQLiteModule::declare(db, parameters.m_TableName, columns, SQL_SHAPEFILE(), Q_FUNC_INFO);
    if (result != SQLITE_OK) {
        delete table;
        return result;
    }
    *ppVTab = table;
    return SQLITE_OK;
}

int ShapefileModule::xConnect(
    sqlite3 *db, void *, int argc, const char *const *argv, sqlite3_vtab **ppVTab, char **pzErr)
{
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
    return xCreate(db, SQLiteModule::connectClientData(), argc, argv, ppVTab, pzErr);
}

int ShapefileModule::xBestIndex(sqlite3_vtab *, sqlite3_index_info *)
{
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
    return SQLITE_OK;
}

int ShapefileModule::xOpen(sqlite3_vtab *pVTab, sqlite3_vtab_cursor **ppCursor)
{
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
    *ppCursor = new ShapefileVTabCursor(dynamic_cast<ShapefileVTab *>(static_cast<SQLiteVTab *>(pVTab)));
    return SQLITE_OK;
}

int ShapefileModule::xFilter(sqlite3_vtab_cursor *pCursor, int, const char *, int, sqlite3_value **)
{
    qCDebug(SQL_SHAPEFILE) << Q_FUNC_INFO;
    auto *cursor = static_cast<ShapefileVTabCursor *>(pCursor);
    cursor->m_ShapeRow = -1;
    if (cursor->m_ShapeTable) {
        cursor->m_ShapeTable->m_Shapefile.m_File.dropCache();
        cursor->m_ShapeTable->m_Shapefile.m_File.m_IndexFile.dropCache();
    }
    cursor->rewind();
    return SQLITE_OK;
}

int ShapefileModule::xNext(sqlite3_vtab_cursor *pCursor)
{
    static_cast<ShapefileVTabCursor *>(pCursor)->next();
    return SQLITE_OK;
}

int ShapefileModule::xEof(sqlite3_vtab_cursor *pCursor)
{
    return static_cast<ShapefileVTabCursor *>(pCursor)->atEnd() ? 1 : 0;
}

int ShapefileModule::xColumn(sqlite3_vtab_cursor *pCursor, sqlite3_context *context, int i)
{
    auto *cursor = static_cast<ShapefileVTabCursor *>(pCursor);
    const int fields = cursor->m_ShapeTable ? cursor->m_ShapeTable->m_DbfFile.m_Fields.size() : 0;
    if (!cursor->m_ShapeTable || i < 0 || i > fields)
        return SQLiteModule::columnOutOfRange(context, i, cursor->m_ShapeTable ? fields + 1 : 0);
    if (i < fields)
        cursor->setResult(context, i);
    else
        cursor->setShapeResult(context);
    return SQLITE_OK;
}

int ShapefileModule::xRowid(sqlite3_vtab_cursor *pCursor, sqlite3_int64 *pRowid)
{
    *pRowid = static_cast<ShapefileVTabCursor *>(pCursor)->m_Row;
    return SQLITE_OK;
}
