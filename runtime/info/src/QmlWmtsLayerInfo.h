#pragma once

#include "QmlObject.h"
#include "QmlWmtsTileMatrixSet.h"

#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class WmtsLayerInfoImpl;
} // namespace QGVImpl

// One layer of a WMTS ("WmtsLayerInfo"), read-only. Lists fill on their first non-empty read and keep it.
class QmlWmtsLayerInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QVariantList imageFormats READ imageFormats CONSTANT)
    Q_PROPERTY(QString wmtsLayerId READ wmtsLayerId CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords CONSTANT)
    Q_PROPERTY(QStringList styles READ styles CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlWmtsTileMatrixSet> tileMatrixSets READ tileMatrixSets CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::WmtsLayerInfoImpl>>;

    QmlWmtsLayerInfo(const std::shared_ptr<QGVImpl::WmtsLayerInfoImpl> &impl, QObject *parent);
    ~QmlWmtsLayerInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::WmtsLayerInfoImpl *rtWmtsLayerInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::WmtsLayerInfoImpl> rtWmtsLayerInfoImplSP() const { return m_impl; }

    QString description() const;
    QVariantList imageFormats() const;
    QString wmtsLayerId() const;
    QStringList keywords() const;
    QStringList styles() const;
    QQmlListProperty<QmlWmtsTileMatrixSet> tileMatrixSets();
    QString title() const;

    // List functions over an ImplList: at gives a new script-owned wrapper, null out of range or for a null
    // element; append ignores null.
    static int listCount(QQmlListProperty<QmlWmtsLayerInfo> *list);
    static QmlWmtsLayerInfo *listAt(QQmlListProperty<QmlWmtsLayerInfo> *list, int index);
    static void listAppend(QQmlListProperty<QmlWmtsLayerInfo> *list, QmlWmtsLayerInfo *object);
    static void listClear(QQmlListProperty<QmlWmtsLayerInfo> *list);

private:
    std::shared_ptr<QGVImpl::WmtsLayerInfoImpl> m_impl;
    QmlWmtsTileMatrixSet::ImplList m_tileMatrixSets;
};
