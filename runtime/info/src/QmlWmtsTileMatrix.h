#pragma once

#include "QmlObject.h"

#include <QList>
#include <QQmlListProperty>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace QGVImpl {
class WmtsTileMatrixImpl;
} // namespace QGVImpl

// One level of a WMTS tile matrix set ("WmtsTileMatrix"), read-only.
class QmlWmtsTileMatrix : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QString tileMatrixId READ tileMatrixId CONSTANT)
    Q_PROPERTY(double scaleDenominator READ scaleDenominator CONSTANT)

public:
    using ImplList = QList<std::shared_ptr<QGVImpl::WmtsTileMatrixImpl>>;

    QmlWmtsTileMatrix(const std::shared_ptr<QGVImpl::WmtsTileMatrixImpl> &impl, QObject *parent);
    ~QmlWmtsTileMatrix() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::WmtsTileMatrixImpl *rtWmtsTileMatrixImpl() const { return m_impl.get(); }
    std::shared_ptr<QGVImpl::WmtsTileMatrixImpl> rtWmtsTileMatrixImplSP() const { return m_impl; }

    QString tileMatrixId() const;
    double scaleDenominator() const;

    // List functions over an ImplList: at gives a new script-owned wrapper, null out of range or for a null
    // element; append ignores null.
    static int listCount(QQmlListProperty<QmlWmtsTileMatrix> *list);
    static QmlWmtsTileMatrix *listAt(QQmlListProperty<QmlWmtsTileMatrix> *list, int index);
    static void listAppend(QQmlListProperty<QmlWmtsTileMatrix> *list, QmlWmtsTileMatrix *object);
    static void listClear(QQmlListProperty<QmlWmtsTileMatrix> *list);

private:
    std::shared_ptr<QGVImpl::WmtsTileMatrixImpl> m_impl;
};
