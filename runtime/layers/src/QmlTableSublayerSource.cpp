/*
 * Gives QML a sublayer source backed by a workspace table. Each property is forwarded to the
 * shared core object held by the base class, and no value is cached here. A setter compares with
 * the core first, then writes, then signals, so handlers already read the new value.
 */
#include "QmlTableSublayerSource.h"

#include "SublayerSourceImpl.h"

#include <QPointer>

QmlTableSublayerSource::QmlTableSublayerSource(QObject *parent)
    : QmlTableSublayerSource(std::make_shared<QGVImpl::TableSublayerSourceImpl>(), parent)
{ }

QmlTableSublayerSource::QmlTableSublayerSource(
    const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent)
    : QmlSublayerSource(impl, parent)
{ }

QmlTableSublayerSource::~QmlTableSublayerSource() = default;

QString QmlTableSublayerSource::workspaceId() const
{
    return kindImpl<QGVImpl::TableSublayerSourceImpl>()->workspaceId();
}

void QmlTableSublayerSource::setWorkspaceId(const QString &value)
{
    // Once QML has finished creating the object, a write is dropped silently: no change, no
    // signal.
    if (!isInstantiating())
        return;
    if (workspaceId() == value)
        return;
    kindImpl<QGVImpl::TableSublayerSourceImpl>()->setWorkspaceId(value);
    emit workspaceIdChanged();
}

QString QmlTableSublayerSource::dataSourceName() const
{
    return kindImpl<QGVImpl::TableSublayerSourceImpl>()->dataSourceName();
}

void QmlTableSublayerSource::setDataSourceName(const QString &value)
{
    if (!isInstantiating())
        return;
    if (dataSourceName() == value)
        return;
    kindImpl<QGVImpl::TableSublayerSourceImpl>()->setDataSourceName(value);
    emit dataSourceNameChanged();
}

QString QmlTableSublayerSource::geodatabaseVersion() const
{
    return kindImpl<QGVImpl::TableSublayerSourceImpl>()->geodatabaseVersion();
}

// Unlike the workspace and the table name, the version has no creation check, so it can still be
// changed later.
void QmlTableSublayerSource::setGeodatabaseVersion(const QString &value)
{
    if (geodatabaseVersion() == value)
        return;
    kindImpl<QGVImpl::TableSublayerSourceImpl>()->setGeodatabaseVersion(value);
    emit geodatabaseVersionChanged();
}
