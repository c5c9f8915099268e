/*
 * Declares the QML wrapper that describes a raster by two strings, both stored in the core object
 * the base class holds. The typed accessors narrow that one base pointer without a check, so they
 * rely on the constructor having been given the right kind of core object.
 */
#pragma once

#include "QmlSublayerSource.h"

#include <QStringList>

// A raster of a registered workspace ("RasterSublayerSource").
class QmlRasterSublayerSource : public QmlSublayerSource
{
    Q_OBJECT

    Q_PROPERTY(
        QString dataSourceName READ dataSourceName WRITE setDataSourceName NOTIFY dataSourceNameChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY workspaceIdChanged)

public:
    Q_INVOKABLE explicit QmlRasterSublayerSource(QObject *parent = nullptr);
    // impl must be a non-null RasterSublayerSourceImpl, since the getters cast it unchecked and
    // dereference it.
    QmlRasterSublayerSource(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent);
    ~QmlRasterSublayerSource() override;

    QGVImpl::RasterSublayerSourceImpl *rtRasterSublayerSourceImpl()
    {
        return kindImpl<QGVImpl::RasterSublayerSourceImpl>();
    }
    const QGVImpl::RasterSublayerSourceImpl *rtRasterSublayerSourceImpl() const
    {
        return kindImpl<QGVImpl::RasterSublayerSourceImpl>();
    }
    std::shared_ptr<QGVImpl::RasterSublayerSourceImpl> rtRasterSublayerSourceImplSP() const
    {
        // Shares ownership with the base's pointer, so the result keeps the core object alive
        // beyond this wrapper.
        return std::static_pointer_cast<QGVImpl::RasterSublayerSourceImpl>(rtSublayerSourceImplSP());
    }

    QString dataSourceName() const;
    void setDataSourceName(const QString &value);
    QString workspaceId() const;
    void setWorkspaceId(const QString &value);

signals:
    void dataSourceNameChanged();
    void workspaceIdChanged();
};
