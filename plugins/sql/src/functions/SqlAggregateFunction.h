#pragma once

#include "SqlAbstractFunction.h"

// An SQL aggregate written in script: `initialize` makes a group's state, `iterate` folds each row's
// arguments into it, `finalize` turns it into the group's result.
class SqlAggregateFunction : public SqlAbstractFunction
{
    Q_OBJECT

    Q_PROPERTY(QJSValue initialize READ initialize WRITE setInitialize NOTIFY initializeChanged)
    Q_PROPERTY(QJSValue iterate READ iterate WRITE setIterate NOTIFY iterateChanged)
    Q_PROPERTY(QJSValue finalize READ finalize WRITE setFinalize NOTIFY finalizeChanged)

public:
    explicit SqlAggregateFunction(QObject *parent = nullptr);

    QJSValue initialize() const { return m_initialize; }
    void setInitialize(const QJSValue &initialize);
    QJSValue iterate() const { return m_iterate; }
    void setIterate(const QJSValue &iterate);
    QJSValue finalize() const { return m_finalize; }
    void setFinalize(const QJSValue &finalize);

    int createFunction(sqlite3 *connection) override;

    static void xStep(sqlite3_context *context, int count, sqlite3_value **values);
    static void xFinal(sqlite3_context *context);

signals:
    void initializeChanged();
    void iterateChanged();
    void finalizeChanged();

private:
    struct State;

    // The group's state, made by `initialize`; null with the call's error set when that failed.
    State *newState(sqlite3_context *context);
    static void fail(sqlite3_context *context, const QJSValue &error);

    QJSValue m_initialize;
    QJSValue m_iterate;
    QJSValue m_finalize;
};
