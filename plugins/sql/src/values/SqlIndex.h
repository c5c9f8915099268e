#pragma once

#include "SqlIndexField.h"

#include <QObject>
#include <QSqlIndex>

// An index (a table's primary key) with its fields, observable from QML.
class SqlIndex : public QObject, public QSqlIndex
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY changed)

public:
    explicit SqlIndex(QObject *parent = nullptr);
    SqlIndex(const QSqlIndex &index, QObject *parent = nullptr);

    // Replaces the index and emits changed.
    SqlIndex &operator=(const QSqlIndex &index);

    Q_INVOKABLE SqlIndexField field(int index) const;
    Q_INVOKABLE SqlIndexField field(const QString &name) const;
    Q_INVOKABLE QString fieldName(int index) const;
    Q_INVOKABLE int indexOf(const QString &name) const;

    virtual SqlIndexField sqlIndexField(const QSqlField &field) const;

signals:
    void changed();
};
