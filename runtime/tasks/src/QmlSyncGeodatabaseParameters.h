/*
 * Offers the direction, the layer options and the rollback choice of a geodatabase sync as QML
 * properties. Because objects is the default property, options written as children in QML pass
 * through appendObject() and reach the core like those given to layerOptions. The core types are
 * only declared here, so code that includes this header does not need theirs.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class SyncGeodatabaseParametersImpl;
class SyncLayerOptionImpl;
} // namespace QGVImpl

class QmlSyncLayerOption;

// What the sync of a geodatabase takes ("SyncGeodatabaseParameters"); a live view of its core parameters.
class QmlSyncGeodatabaseParameters : public QmlObject
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    Q_PROPERTY(QmlEnums::SyncDirection geodatabaseSyncDirection READ geodatabaseSyncDirection WRITE
            setGeodatabaseSyncDirection NOTIFY geodatabaseSyncDirectionChanged)
    Q_PROPERTY(QQmlListProperty<QmlSyncLayerOption> layerOptions READ layerOptions NOTIFY layerOptionsChanged)
    Q_PROPERTY(bool rollbackOnFailure READ rollbackOnFailure WRITE setRollbackOnFailure NOTIFY
            rollbackOnFailureChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ parametersObjects)

public:
    Q_INVOKABLE explicit QmlSyncGeodatabaseParameters(QObject *parent = nullptr);
    QmlSyncGeodatabaseParameters(
        const std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> &impl, QObject *parent);
    ~QmlSyncGeodatabaseParameters() override;

    // Defined in the .cpp, since converting to a pointer to the base needs the complete core type.
    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SyncGeodatabaseParametersImpl *rtSyncGeodatabaseParametersImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> rtSyncGeodatabaseParametersImplSP() const
    {
        return m_impl;
    }

    QmlEnums::SyncDirection geodatabaseSyncDirection() const;
    void setGeodatabaseSyncDirection(QmlEnums::SyncDirection direction);
    QQmlListProperty<QmlSyncLayerOption> layerOptions();
    bool rollbackOnFailure() const;
    void setRollbackOnFailure(bool rollbackOnFailure);
    QQmlListProperty<QObject> parametersObjects();

signals:
    void geodatabaseSyncDirectionChanged();
    void layerOptionsChanged();
    void rollbackOnFailureChanged();

private:
    // QQmlListProperty takes plain function pointers, hence static.
    static void appendLayerOption(QQmlListProperty<QmlSyncLayerOption> *list, QmlSyncLayerOption *option);
    static void clearLayerOptions(QQmlListProperty<QmlSyncLayerOption> *list);
    static void appendObject(QQmlListProperty<QObject> *list, QObject *child);

    // Never null after construction; shared with the code that passed it in.
    std::shared_ptr<QGVImpl::SyncGeodatabaseParametersImpl> m_impl;
    // Backs layerOptions. The QML list points at this member, so it must not outlive the object.
    QList<std::shared_ptr<QGVImpl::SyncLayerOptionImpl>> m_layerOptions;
};
