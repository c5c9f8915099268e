#pragma once

// What the virtual-table fuzz targets share: an application object, quiet logging, a folder of this
// process for the input's files, and an in-memory SqlDatabase whose statements are read to the end.
#include "SqlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

#include <memory>

namespace FuzzVirtualTables {

inline void initialize(int *argc, char ***argv)
{
    // PALLORA_FUZZ_VERBOSE=1 shows the log, to see what an input reaches.
    if (!qEnvironmentVariableIsSet("PALLORA_FUZZ_VERBOSE")) {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QCoreApplication app(*argc, *argv);
}

// A folder of this process for the files an input is split into.
inline QString filePath(const QString &name)
{
    static const QString folder = [] {
        const QString path = QDir::temp().filePath(
            QStringLiteral("fuzz_vtables_%1").arg(QCoreApplication::applicationPid()));
        QDir().mkpath(path);
        return path;
    }();
    return folder + QLatin1Char('/') + name;
}

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

inline std::unique_ptr<SqlDatabase> openDatabase()
{
    auto db = std::make_unique<SqlDatabase>();
    db->classBegin();
    db->setDatabaseName(QStringLiteral(":memory:"));
    db->componentComplete();
    if (!db->open())
        return nullptr;
    return db;
}

// Runs a statement and reads every value of every row; the number of rows, or -1 when it fails.
inline int scan(SqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db.connection());
    query.setForwardOnly(true);
    if (!query.exec(sql))
        return -1;
    int rows = 0;
    while (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            query.value(i);
        ++rows;
    }
    return rows;
}

} // namespace FuzzVirtualTables
