#pragma once

#include "QmlSymbol.h"

#include <QQmlListProperty>

#include <memory>

namespace QGVImpl {
class DistanceCompositeSceneSymbolImpl;
} // namespace QGVImpl

class QmlDistanceSymbolRangeListModel;

// A scene symbol that changes with the camera distance ("DistanceCompositeSceneSymbol"); ranges declared
// inside it become its ranges in declaration order.
class QmlDistanceCompositeSceneSymbol : public QmlSymbol
{
    Q_OBJECT
    Q_CLASSINFO("DefaultProperty", "objects")

    // One model for the symbol's life, over the core list it was made on.
    Q_PROPERTY(QmlDistanceSymbolRangeListModel *ranges READ ranges NOTIFY rangesChanged)
    Q_PROPERTY(QQmlListProperty<QObject> objects READ objects)

public:
    explicit QmlDistanceCompositeSceneSymbol(QObject *parent = nullptr);
    QmlDistanceCompositeSceneSymbol(
        const std::shared_ptr<QGVImpl::DistanceCompositeSceneSymbolImpl> &impl, QObject *parent);
    ~QmlDistanceCompositeSceneSymbol() override;

    const QGVImpl::DistanceCompositeSceneSymbolImpl *rtDistanceCompositeSceneSymbolImpl() const;
    QGVImpl::DistanceCompositeSceneSymbolImpl *rtDistanceCompositeSceneSymbolImpl();
    std::shared_ptr<QGVImpl::DistanceCompositeSceneSymbolImpl> rtDistanceCompositeSceneSymbolImplSP() const;
    std::shared_ptr<QGVImpl::DistanceCompositeSceneSymbolImpl> rtDistanceCompositeSceneSymbolImplSP();

    QmlDistanceSymbolRangeListModel *ranges() const;
    QQmlListProperty<QObject> objects();
    static void objectAppend(QQmlListProperty<QObject> *list, QObject *object);
    void emitAllChanged() override;

signals:
    void rangesChanged();

private:
    mutable QmlDistanceSymbolRangeListModel *m_ranges = nullptr;
};
