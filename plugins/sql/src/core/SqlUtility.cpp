/*
 * Turns SQL records into maps for script and writes joined text to QML's warning and information
 * streams.
 */
#include "SqlUtility.h"

#include <QQmlInfo>
#include <QSqlField>
#include <QSqlRecord>

QVariantMap SqlUtility::toVariantMap(const QSqlRecord &record)
{
    QVariantMap map;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // The value of a NULL field can still carry the column's type, so it is replaced to keep
        // it apart from a real 0 or empty text.
        map.insert(field.name(), field.isNull() ? QVariant::fromValue(nullptr) : field.value());
    }
    return map;
}

void SqlUtility::warning(const QObject *object, const QStringList &items)
{
    qmlWarning(object).noquote() << items.join(QLatin1Char(' '));
}

void SqlUtility::info(const QObject *object, const QStringList &items)
{
    qmlInfo(object).noquote() << items.join(QLatin1Char(' '));
}
