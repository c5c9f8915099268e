/*
 * Declares how one layer takes part in a sync: its id and its direction. The two id properties
 * share one stored value; the text form keeps every digit, the double suits scripts that want a
 * number. The list functions are public so that other classes can build QML lists of options with
 * them.
 */
#pragma once

#include "QmlEnums.h"
#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class SyncLayerOptionImpl;
} // namespace QGVImpl

// How one layer syncs ("SyncLayerOption"); a live view of its core option.
class QmlSyncLayerOption : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString layerId READ layerId WRITE setLayerId NOTIFY layerIdChanged)
    Q_PROPERTY(
        double layerIdAsInt READ layerIdAsInt WRITE setLayerIdAsInt NOTIFY layerIdAsIntChanged REVISION 3)
    Q_PROPERTY(QmlEnums::SyncDirection syncDirection READ syncDirection WRITE setSyncDirection NOTIFY
            syncDirectionChanged)

public:
    Q_INVOKABLE explicit QmlSyncLayerOption(QObject *parent = nullptr);
    QmlSyncLayerOption(const std::shared_ptr<QGVImpl::SyncLayerOptionImpl> &impl, QObject *parent);
    ~QmlSyncLayerOption() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SyncLayerOptionImpl *rtSyncLayerOptionImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SyncLayerOptionImpl> rtSyncLayerOptionImplSP() const { return m_impl; }

    QString layerId() const;
    void setLayerId(const QString &layerId);
    double layerIdAsInt();
    void setLayerIdAsInt(double layerId);
    QmlEnums::SyncDirection syncDirection() const;
    void setSyncDirection(QmlEnums::SyncDirection syncDirection);

    static int listCount(QQmlListProperty<QmlSyncLayerOption> *list);
    static QmlSyncLayerOption *listAt(QQmlListProperty<QmlSyncLayerOption> *list, int index);

signals:
    void layerIdChanged();
    // Carries the property's revision, so QML sees both only through an import version that
    // includes revision 3.
    Q_REVISION(3) void layerIdAsIntChanged();
    void syncDirectionChanged();

private:
    // Never null: the constructor puts a new option in place of a null one.
    std::shared_ptr<QGVImpl::SyncLayerOptionImpl> m_impl;
};
