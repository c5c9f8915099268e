/*
 * Declares the QML wrapper for a WMS layer together with the list functions that other wrappers
 * can use to expose lists of layers. The wrapper shares its impl and owns only the two backing
 * lists. Properties are CONSTANT, so QML gets no signal when a list is filled or changed.
 */
#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QStringList>

#include <memory>

namespace QGVImpl {
// Needed only as the element type of m_spatialReferences; a list of shared pointers can be
// declared with an incomplete type.
class SpatialReferenceImpl;
class WmsLayerInfoImpl;
} // namespace QGVImpl

class QmlEnvelope;
class QmlSpatialReference;

// One layer of a WMS ("WmsLayerInfo"), read-only. Lists fill on their first non-empty read and keep it.
class QmlWmsLayerInfo : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(int fixedImageHeight READ fixedImageHeight CONSTANT)
    Q_PROPERTY(int fixedImageWidth READ fixedImageWidth CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(bool opaque READ opaque CONSTANT)
    Q_PROPERTY(bool queryable READ queryable CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlSpatialReference> spatialReferences READ spatialReferences CONSTANT)
    Q_PROPERTY(QStringList styles READ styles CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlWmsLayerInfo> sublayerInfos READ sublayerInfos CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::WmsLayerInfoImpl>>;

    // Takes a share of impl, which may be null; the layer then reads as an empty description.
    QmlWmsLayerInfo(const std::shared_ptr<QGVImpl::WmsLayerInfoImpl> &impl, QObject *parent);
    ~QmlWmsLayerInfo() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    // Raw access without a share in ownership, for calls that end before this wrapper goes away.
    QGVImpl::WmsLayerInfoImpl *rtWmsLayerInfoImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::WmsLayerInfoImpl> rtWmsLayerInfoImplSP() const { return m_impl; }

    QString description() const;
    QmlEnvelope *extent() const;
    int fixedImageHeight() const;
    int fixedImageWidth() const;
    QStringList keywords() const;
    QString name() const;
    bool opaque() const;
    bool queryable() const;
    // This getter and sublayerInfos are not const because they hand out a pointer to a member list
    // that reading may fill.
    QQmlListProperty<QmlSpatialReference> spatialReferences();
    QStringList styles() const;
    QQmlListProperty<QmlWmsLayerInfo> sublayerInfos();
    QString title() const;

    // List functions over an ImplList: at gives a new script-owned wrapper, null out of range or for a null
    // element; append ignores null.
    static int listCount(QQmlListProperty<QmlWmsLayerInfo> *list);
    static QmlWmsLayerInfo *listAt(QQmlListProperty<QmlWmsLayerInfo> *list, int index);
    // Changes the list behind the property, not the impl of the layer that exposes it.
    static void listAppend(QQmlListProperty<QmlWmsLayerInfo> *list, QmlWmsLayerInfo *info);
    static void listClear(QQmlListProperty<QmlWmsLayerInfo> *list);

private:
    std::shared_ptr<QGVImpl::WmsLayerInfoImpl> m_impl;
    // Kept as a member so that the pointer inside the list property stays valid between QML's
    // count and element calls.
    QList<std::shared_ptr<QGVImpl::SpatialReferenceImpl>> m_spatialReferences;
    // Has the exact type the static list functions cast list->data to. Changing one without the
    // other would make those casts undefined behavior.
    ImplList m_sublayerInfos;
};
