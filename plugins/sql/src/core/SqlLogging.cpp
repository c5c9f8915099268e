/*
 * Defines the SQL module's logging categories; their dotted names let one filter rule such as
 * Terrik.Corvala.Sql.* switch the subcategories together.
 */
#include "SqlLogging.h"

Q_LOGGING_CATEGORY(SQL, "Terrik.Corvala.Sql")
Q_LOGGING_CATEGORY(SQL_ST, "Terrik.Corvala.Sql.ST")
Q_LOGGING_CATEGORY(SQL_COORDINATE, "Terrik.Corvala.Sql.Coordinate")
Q_LOGGING_CATEGORY(SQL_PROJECTION, "Terrik.Corvala.Sql.Projection")
Q_LOGGING_CATEGORY(SQL_SQLITE, "Terrik.Corvala.Sql.SQLite")
Q_LOGGING_CATEGORY(SQL_SHAPEFILE, "Terrik.Corvala.Sql.Shapefile")
Q_LOGGING_CATEGORY(SQL_DBF, "Terrik.Corvala.Sql.Dbf")
Q_LOGGING_CATEGORY(SQL_CSV, "Terrik.Corvala.Sql.Csv")
