/*
 * Offers one layer's sync result to QML as read-only properties over a shared core object. It has
 * no setter, and the constructor is not invokable, so results are made in C++.
 */
#pragma once

#include "QmlObject.h"

#include <QList>

#include <memory>

namespace QGVImpl {
class FeatureEditResultImpl;
class SyncLayerResultImpl;
} // namespace QGVImpl

class QmlFeatureEditResult;

// The outcome of a sync or a delta import for one layer ("SyncLayerResult"); never changes.
class QmlSyncLayerResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString layerId READ layerId NOTIFY layerIdChanged)
    Q_PROPERTY(double layerIdAsInt READ layerIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QQmlListProperty<QmlFeatureEditResult> editResults READ editResults NOTIFY editResultsChanged)
    Q_PROPERTY(QString tableName READ tableName NOTIFY tableNameChanged)

public:
    QmlSyncLayerResult(const std::shared_ptr<QGVImpl::SyncLayerResultImpl> &impl, QObject *parent);
    ~QmlSyncLayerResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::SyncLayerResultImpl *rtSyncLayerResultImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::SyncLayerResultImpl> rtSyncLayerResultImplSP() const { return m_impl; }

    QString layerId() const;
    double layerIdAsInt();
    QQmlListProperty<QmlFeatureEditResult> editResults();
    QString tableName() const;

    static int listCount(QQmlListProperty<QmlSyncLayerResult> *list);
    static QmlSyncLayerResult *listAt(QQmlListProperty<QmlSyncLayerResult> *list, int index);

signals:
    // These serve the NOTIFY clauses: QML warns when a binding uses a property that has neither
    // NOTIFY nor CONSTANT.
    void layerIdChanged();
    void editResultsChanged();
    void tableNameChanged();

private:
    std::shared_ptr<QGVImpl::SyncLayerResultImpl> m_impl;
    // Backs editResults, whose QML list points at this member and is usable only while the object
    // lives.
    QList<std::shared_ptr<QGVImpl::FeatureEditResultImpl>> m_editResults;
};
