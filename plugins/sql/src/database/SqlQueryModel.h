#pragma once

#include "SqlFieldList.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QSqlDriver>
#include <QSqlQueryModel>

// A read-only list model over a query's result; each column is a role named after it, from 256 up.
class SqlQueryModel : public QSqlQueryModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)

    // The rows fetched so far: SQLite cannot tell a result's size in advance.
    Q_PROPERTY(int count READ rowCount NOTIFY rowCountChanged)
    Q_PROPERTY(SqlFieldList *fields READ fields NOTIFY fieldsChanged)
    Q_PROPERTY(QStringList roleNames READ roleNameList NOTIFY roleNamesChanged)
    Q_PROPERTY(QVariant error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString lastQuery READ lastQuery NOTIFY lastQueryChanged)

public:
    explicit SqlQueryModel(QObject *parent = nullptr);
    SqlQueryModel(const QSqlQuery &query, QObject *parent = nullptr);

    void setQuery(const QSqlQuery &query);
    void setQuery(const QString &sql, const QSqlDatabase &db);

    SqlFieldList *fields() { return &m_fields; }
    QStringList roleNameList() const;
    QVariant error() const;
    QString lastQuery() const;

    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE bool execute(const QString &sql);

    QVariant data(const QModelIndex &item, int role = Qt::DisplayRole) const override;
    void fetchMore(const QModelIndex &parent = QModelIndex()) override;
    QHash<int, QByteArray> roleNames() const override { return m_roleNames; }

    void classBegin() override { }
    void componentComplete() override { }

signals:
    void rowCountChanged();
    void fieldsChanged();
    void roleNamesChanged();
    void errorChanged();
    void lastQueryChanged();

private:
    void generateRoleNames();
    // The model's statements run on this driver; once it is gone (the database was destroyed while
    // script kept the model) the rows go and statements fail instead of reaching freed memory.
    void watchDriver(const QSqlDriver *driver);

    QHash<int, QByteArray> m_roleNames;
    SqlFieldList m_fields;
    QPointer<const QSqlDriver> m_driver;
};
