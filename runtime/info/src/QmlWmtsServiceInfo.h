/*
 * Declares the read-only QML view of a loaded WMTS description, over a shared implementation. Its
 * properties are CONSTANT and have no change signals, so a binding reads them without waiting for
 * updates. The two list properties work on member lists of implementations, and wrappers are made
 * when an element is read.
 */
#pragma once

#include "QmlObject.h"
#include "QmlWmtsLayerInfo.h"
#include "QmlWmtsTileMatrixSet.h"

#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class WmtsServiceInfoImpl;
} // namespace QGVImpl

// What a WMTS says of itself ("WmtsServiceInfo"), read-only. Lists fill on their first non-empty read and
// keep it.
class QmlWmtsServiceInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlWmtsLayerInfo> layerInfos READ layerInfos CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlWmtsTileMatrixSet> tileMatrixSets READ tileMatrixSets CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)

public:
    QmlWmtsServiceInfo(const std::shared_ptr<QGVImpl::WmtsServiceInfoImpl> &impl, QObject *parent);
    ~QmlWmtsServiceInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // A borrowed pointer, null without an implementation and valid only while some shared pointer
    // keeps the object alive.
    QGVImpl::WmtsServiceInfoImpl *rtWmtsServiceInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::WmtsServiceInfoImpl> rtWmtsServiceInfoImplSP() const { return m_impl; }

    QString description() const;
    QStringList keywords() const;
    QQmlListProperty<QmlWmtsLayerInfo> layerInfos();
    QQmlListProperty<QmlWmtsTileMatrixSet> tileMatrixSets();
    QString title() const;
    QString version() const;

private:
    std::shared_ptr<QGVImpl::WmtsServiceInfoImpl> m_impl;
    // layerInfos passes on the address of this list, so it has to be a member and not a local of
    // the getter.
    QmlWmtsLayerInfo::ImplList m_layerInfos;
    QmlWmtsTileMatrixSet::ImplList m_tileMatrixSets;
};
