#pragma once

#include "SqlField.h"

#include <QObject>
#include <QSqlRecord>

// The fields of a record (a query's result, a table), observable from QML.
class SqlFieldList : public QObject, public QSqlRecord
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    explicit SqlFieldList(QObject *parent = nullptr);
    SqlFieldList(const QSqlRecord &record, QObject *parent = nullptr);

    // Replaces the record and emits changed, also when the new one equals the old.
    SqlFieldList &operator=(const QSqlRecord &record);

    Q_INVOKABLE SqlField field(int index) const;
    Q_INVOKABLE SqlField field(const QString &name) const;
    Q_INVOKABLE QString fieldName(int index) const;
    Q_INVOKABLE int indexOf(const QString &name) const;

    virtual SqlField sqlField(const QSqlField &field) const;

signals:
    void changed();
};
