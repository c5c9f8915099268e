/*
 * Declares the QML type for a table source: three text properties with change signals, plus typed
 * access to the core object behind them. The wrapper holds no data of its own.
 */
#pragma once

#include "QmlSublayerSource.h"

#include <QStringList>

// A table of a workspace the service registered ("TableSublayerSource").
class QmlTableSublayerSource : public QmlSublayerSource
{
    Q_OBJECT

    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY workspaceIdChanged)
    Q_PROPERTY(
        QString dataSourceName READ dataSourceName WRITE setDataSourceName NOTIFY dataSourceNameChanged)
    Q_PROPERTY(QString geodatabaseVersion READ geodatabaseVersion WRITE setGeodatabaseVersion NOTIFY
            geodatabaseVersionChanged)

public:
    Q_INVOKABLE explicit QmlTableSublayerSource(QObject *parent = nullptr);
    // Wraps a core object that already exists. Pass a TableSublayerSourceImpl, because the
    // accessors below treat it as one.
    QmlTableSublayerSource(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent);
    ~QmlTableSublayerSource() override;

    QGVImpl::TableSublayerSourceImpl *rtTableSublayerSourceImpl()
    {
        return kindImpl<QGVImpl::TableSublayerSourceImpl>();
    }
    const QGVImpl::TableSublayerSourceImpl *rtTableSublayerSourceImpl() const
    {
        return kindImpl<QGVImpl::TableSublayerSourceImpl>();
    }
    std::shared_ptr<QGVImpl::TableSublayerSourceImpl> rtTableSublayerSourceImplSP() const
    {
        // The cast is unchecked and relies on the object having been built on the right core type.
        // The returned pointer shares ownership, so the core object can outlive this wrapper.
        return std::static_pointer_cast<QGVImpl::TableSublayerSourceImpl>(rtSublayerSourceImplSP());
    }

    QString workspaceId() const;
    void setWorkspaceId(const QString &value);
    QString dataSourceName() const;
    void setDataSourceName(const QString &value);
    QString geodatabaseVersion() const;
    void setGeodatabaseVersion(const QString &value);

signals:
    void workspaceIdChanged();
    void dataSourceNameChanged();
    void geodatabaseVersionChanged();
};
