/*
 * Declares the wrapper for a source defined by an SQL query. A spatial reference declared inside
 * it in QML becomes its spatialReference, through the default property. Values live in the core
 * object, so a wrapper can be dropped and made again without losing them.
 */
#pragma once

#include "QmlSublayerSource.h"

#include <QStringList>

// The full type is needed only in the .cpp, where wrappers are created and connected.
class QmlSpatialReference;

// The result of an SQL query in a registered workspace ("TableQuerySublayerSource").
class QmlTableQuerySublayerSource : public QmlSublayerSource
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "spatialReference")

    // A new spatial reference on every read; null without one.
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference WRITE setSpatialReference NOTIFY
            spatialReferenceChanged)
    Q_PROPERTY(QString workspaceId READ workspaceId WRITE setWorkspaceId NOTIFY workspaceIdChanged)
    Q_PROPERTY(QString sqlQuery READ sqlQuery WRITE setSqlQuery NOTIFY sqlQueryChanged)
    Q_PROPERTY(QStringList objectIdFieldNames READ objectIdFieldNames WRITE setObjectIdFieldNames NOTIFY
            objectIdFieldNamesChanged)
    Q_PROPERTY(QmlEnums::GeometryType geometryType READ geometryType WRITE setGeometryType NOTIFY
            geometryTypeChanged)

public:
    Q_INVOKABLE explicit QmlTableQuerySublayerSource(QObject *parent = nullptr);
    // Used by the factory for existing core sources; impl must hold a
    // TableQuerySublayerSourceImpl, as nothing checks it.
    QmlTableQuerySublayerSource(const std::shared_ptr<QGVImpl::SublayerSourceImpl> &impl, QObject *parent);
    ~QmlTableQuerySublayerSource() override;

    QGVImpl::TableQuerySublayerSourceImpl *rtTableQuerySublayerSourceImpl()
    {
        return kindImpl<QGVImpl::TableQuerySublayerSourceImpl>();
    }
    const QGVImpl::TableQuerySublayerSourceImpl *rtTableQuerySublayerSourceImpl() const
    {
        return kindImpl<QGVImpl::TableQuerySublayerSourceImpl>();
    }
    std::shared_ptr<QGVImpl::TableQuerySublayerSourceImpl> rtTableQuerySublayerSourceImplSP() const
    {
        // Gives shared ownership, for callers that need the core object longer than the wrapper.
        return std::static_pointer_cast<QGVImpl::TableQuerySublayerSourceImpl>(rtSublayerSourceImplSP());
    }

    QmlSpatialReference *spatialReference() const;
    // Stays linked to the wrapper passed in, so a later change of its core object also emits
    // spatialReferenceChanged.
    void setSpatialReference(QmlSpatialReference *spatialReference);
    QString workspaceId() const;
    void setWorkspaceId(const QString &value);
    QString sqlQuery() const;
    void setSqlQuery(const QString &value);
    QStringList objectIdFieldNames() const;
    // Ignored after creation, as are the workspace id and the query.
    void setObjectIdFieldNames(const QStringList &value);
    QmlEnums::GeometryType geometryType() const;
    void setGeometryType(QmlEnums::GeometryType value);

signals:
    // Follows every call of the setter, even with the same spatial reference, unlike the signals
    // below, which need a changed value.
    void spatialReferenceChanged();
    void workspaceIdChanged();
    void sqlQueryChanged();
    void objectIdFieldNamesChanged();
    void geometryTypeChanged();
};
