#pragma once

#include "SqlAbstractFunction.h"

// An SQL function whose script `method` maps the arguments of one call to its result.
class SqlScalarFunction : public SqlAbstractFunction
{
    Q_OBJECT

    Q_PROPERTY(QJSValue method READ method WRITE setMethod NOTIFY methodChanged)

public:
    explicit SqlScalarFunction(QObject *parent = nullptr);

    QJSValue method() const { return m_method; }
    void setMethod(const QJSValue &method);

    int createFunction(sqlite3 *connection) override;

    static void xFunc(sqlite3_context *context, int count, sqlite3_value **values);

signals:
    void methodChanged();

private:
    QJSValue m_method;
};
