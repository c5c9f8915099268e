/*
 * Passes a raster's data source name and workspace id between QML and the core source. The core
 * object holds both values and the wrapper keeps no copy of its own. A write counts only while QML
 * creates the source and only if it changes the value; the change signal follows once the core has
 * it.
 */
#include "QmlRasterSublayerSource.h"

#include "SublayerSourceImpl.h"

#include <QPointer>

QmlRasterSublayerSource::QmlRasterSublayerSource(QObject *parent)
    : QmlRasterSublayerSource(std::make_shared<QGVImpl::RasterSublayerSourceImpl>(), parent)
{ }

QmlRasterSublayerSource::QmlRasterSublayerSource(
    const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent)
    : QmlSublayerSource(impl, parent)
{ }

QmlRasterSublayerSource::~QmlRasterSublayerSource() = default;

QString QmlRasterSublayerSource::dataSourceName() const
{
    return kindImpl<QGVImpl::RasterSublayerSourceImpl>()->dataSourceName();
}

void QmlRasterSublayerSource::setDataSourceName(const QString &value)
{
    if (!isInstantiating())
        return;
    // An equal value ends here without a signal, so a binding that writes the same name again
    // wakes no handlers.
    if (dataSourceName() == value)
        return;
    kindImpl<QGVImpl::RasterSublayerSourceImpl>()->setDataSourceName(value);
    emit dataSourceNameChanged();
}

QString QmlRasterSublayerSource::workspaceId() const
{
    return kindImpl<QGVImpl::RasterSublayerSourceImpl>()->workspaceId();
}

void QmlRasterSublayerSource::setWorkspaceId(const QString &value)
{
    if (!isInstantiating())
        return;
    if (workspaceId() == value)
        return;
    kindImpl<QGVImpl::RasterSublayerSourceImpl>()->setWorkspaceId(value);
    emit workspaceIdChanged();
}
