#pragma once

#include "DbfField.h"
#include "DbfFile.h"
#include "SqlField.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QVariantMap>

// A table model over a dBASE file: one row per record, one role per field (from Qt::UserRole on).
class DbfModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(int count READ count NOTIFY pathChanged)
    Q_PROPERTY(int fieldCount READ fieldCount NOTIFY pathChanged)
    Q_PROPERTY(QStringList roleNames READ roleNamesList NOTIFY roleNamesChanged)

public:
    explicit DbfModel(QObject *parent = nullptr);

    QString path() const;
    void setPath(const QString &path);
    // No rows while no file is open, also after a path failed to open.
    int count() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override { return m_Roles; }

    Q_INVOKABLE virtual SqlField field(int index) const;
    Q_INVOKABLE DbfField dbfField(int index) const;
    Q_INVOKABLE virtual QVariantMap get(int row);
    virtual int fieldCount() const;
    virtual void generateRoleNames(bool clear);
    int addRole(const QByteArray &name);

signals:
    void pathChanged();
    void roleNamesChanged();

private:
    QStringList roleNamesList() const;

    QHash<int, QByteArray> m_Roles;
    DbfFile m_DbfFile;
};
