/*
 * Declares the read-only QML view of one tile matrix set, over a shared implementation. It plays
 * two parts: it exposes its own matrices as a list property, and its static functions let other
 * classes expose lists of sets. Both kinds of list store shared implementations, not QObjects, so
 * holding a list creates no wrappers.
 */
#pragma once

#include "QmlObject.h"
#include "QmlWmtsTileMatrix.h"

#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class WmtsTileMatrixSetImpl;
} // namespace QGVImpl

// These two are returned as pointers only, so their headers are needed just where the wrappers are
// made.
class QmlEnvelope;
class QmlSpatialReference;

// A tiling scheme of a WMTS ("WmtsTileMatrixSet"), read-only. Lists fill on their first non-empty read and
// keep it.
class QmlWmtsTileMatrixSet : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QmlEnvelope *extent READ extent CONSTANT)
    Q_PROPERTY(QString tileMatrixSetId READ tileMatrixSetId CONSTANT)
    Q_PROPERTY(QStringList keywords READ keywords CONSTANT)
    Q_PROPERTY(QmlSpatialReference *spatialReference READ spatialReference CONSTANT)
    Q_PROPERTY(QQmlListProperty<QmlWmtsTileMatrix> tileMatrices READ tileMatrices CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString wellKnownScaleSetId READ wellKnownScaleSetId CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::WmtsTileMatrixSetImpl>>;

    QmlWmtsTileMatrixSet(const std::shared_ptr<QGVImpl::WmtsTileMatrixSetImpl> &impl, QObject *parent);
    ~QmlWmtsTileMatrixSet() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::WmtsTileMatrixSetImpl *rtWmtsTileMatrixSetImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::WmtsTileMatrixSetImpl> rtWmtsTileMatrixSetImplSP() const { return m_impl; }

    QString description() const;
    QmlEnvelope *extent() const;
    QString tileMatrixSetId() const;
    QStringList keywords() const;
    QmlSpatialReference *spatialReference() const;
    // Not const, because it hands out the address of m_tileMatrices for the list functions to work
    // on.
    QQmlListProperty<QmlWmtsTileMatrix> tileMatrices();
    QString title() const;
    QString wellKnownScaleSetId() const;

    // List functions over an ImplList: at gives a new script-owned wrapper, null out of range or for a null
    // element; append ignores null.
    static int listCount(QQmlListProperty<QmlWmtsTileMatrixSet> *list);
    // The list functions are static because QQmlListProperty holds plain function pointers; the
    // list itself reaches them through the data field.
    static QmlWmtsTileMatrixSet *listAt(QQmlListProperty<QmlWmtsTileMatrixSet> *list, int index);
    static void listAppend(QQmlListProperty<QmlWmtsTileMatrixSet> *list, QmlWmtsTileMatrixSet *object);
    static void listClear(QQmlListProperty<QmlWmtsTileMatrixSet> *list);

private:
    std::shared_ptr<QGVImpl::WmtsTileMatrixSetImpl> m_impl;
    // Must live as long as a list property made from it is in use.
    QmlWmtsTileMatrix::ImplList m_tileMatrices;
};
