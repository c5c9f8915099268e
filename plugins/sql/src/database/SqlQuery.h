#pragma once

#include "SqlFieldList.h"

#include <QObject>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantMap>

class QQmlV4Function;

// The placeholder prefix put in front of a name bound from a script object's property.
extern const QChar kPlaceholderPrefix;

// One SQL statement on one connection, run with values bound from a script call; its current row and
// state are properties that QML bindings follow.
class SqlQuery : public QObject, public QSqlQuery
{
    Q_OBJECT

    // The record of the last successful preparation or execution.
    Q_PROPERTY(SqlFieldList *fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QVariant error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY queryChanged)
    Q_PROPERTY(bool isSelect READ isSelect NOTIFY queryChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY queryChanged)
    Q_PROPERTY(bool isForwardOnly READ isForwardOnly NOTIFY queryChanged)
    Q_PROPERTY(bool isPrepared READ isPrepared NOTIFY queryChanged)
    // -1 when the driver does not report result sizes (SQLite).
    Q_PROPERTY(int count READ size NOTIFY queryChanged)
    Q_PROPERTY(int currentIndex READ at WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int rowsAffected READ numRowsAffected NOTIFY queryChanged)
    Q_PROPERTY(QVariant insertId READ lastInsertId NOTIFY insertIdChanged)
    Q_PROPERTY(QVariantMap values READ values NOTIFY currentIndexChanged)
    Q_PROPERTY(QVariantMap boundValues READ boundValues NOTIFY currentIndexChanged)

public:
    explicit SqlQuery(QObject *parent = nullptr);
    SqlQuery(const QSqlDatabase &db, QObject *parent = nullptr);
    SqlQuery(const QString &sql, const QSqlDatabase &db, QObject *parent = nullptr);

    SqlFieldList *fields() { return &m_fields; }
    QVariant error() const;
    bool isPrepared() const { return m_prepared; }
    QVariantMap values() const;
    void setCurrentIndex(int index);

    // execute(sql, values...): the statement text, then the values to bind (see bindValues).
    Q_INVOKABLE void execute(QQmlV4Function *call);
    Q_INVOKABLE void finish();
    Q_INVOKABLE bool first();
    Q_INVOKABLE bool previous();
    Q_INVOKABLE bool next();
    Q_INVOKABLE bool last();
    Q_INVOKABLE bool seek(int index, bool relative = false);
    Q_INVOKABLE QVariant value(int index) const;
    Q_INVOKABLE QVariant value(const QString &name) const;
    Q_INVOKABLE bool prepare(const QString &sql);
    // executePrepared(values...): binds the values (or keeps those bound before) and executes.
    Q_INVOKABLE void executePrepared(QQmlV4Function *call);
    Q_INVOKABLE QVariant boundValue(int position) const;
    Q_INVOKABLE QVariant boundValue(const QString &placeholder) const;

    // The database's entry: runs the script call of its query() or queryModel() and stores whether the
    // statement succeeded in `result`. True when it threw a script error instead (the error is pending).
    bool execute(QQmlV4Function *call, bool *result);

signals:
    void fieldsChanged();
    void queryChanged();
    void currentIndexChanged();
    void insertIdChanged();
    void errorChanged();

private:
    // A query that script keeps can outlive its connection: once the driver is gone it runs on
    // Qt's null driver, so every operation fails with an error instead of reaching the freed driver.
    void watchDriver();
    void detachFromDriver();

    void beforeQueryChange(bool clear);
    void beforePositionChange();
    bool queryChange(bool ok);
    bool positionChange(bool ok);
    void warnError();

    SqlFieldList m_fields;
    int m_previousPosition = QSql::BeforeFirstRow;
    bool m_prepared = false;
    QVariant m_insertIdSnapshot;
};

// Binds the values of a script call from the argument at `start` on: an array by position, any other
// object by its enumerable property names (own and inherited), anything else argument by argument.
// False when reading the values threw a script error.
bool bindValues(QSqlQuery &query, QQmlV4Function *call, int start);
