#pragma once

#include <QStringList>
#include <QVariantMap>

class QObject;
class QSqlRecord;

class SqlUtility
{
public:
    SqlUtility() = delete;

    // Field name to value; a NULL value is a null variant (null in script), a later field of the same
    // name replaces an earlier one.
    static QVariantMap toVariantMap(const QSqlRecord &record);

    // A problem that script should see, on the object's QML warning stream: the items one blank apart.
    static void warning(const QObject *object, const QStringList &items);
    // The same on the QML information stream.
    static void info(const QObject *object, const QStringList &items);
};
