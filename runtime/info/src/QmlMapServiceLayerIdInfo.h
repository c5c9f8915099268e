/*
 * Extends the general id description with what is particular to map service layers, without a data
 * member of its own: the implementation is stored by QmlIdInfo and is reached through a typed
 * accessor. The CONSTANT properties have no change signals, so a binding keeps the value it read
 * first.
 */
#pragma once

#include "QmlIdInfo.h"

#include <QList>
#include <QStringList>

namespace QGVImpl {
class MapServiceLayerIdInfoImpl;
} // namespace QGVImpl

// The id description of a map service layer ("MapServiceLayerIdInfo"): its place in the tree and scales.
class QmlMapServiceLayerIdInfo : public QmlIdInfo
{
    Q_OBJECT

    Q_PROPERTY(bool defaultVisible READ defaultVisible CONSTANT)
    Q_PROPERTY(double maxScale READ maxScale CONSTANT)
    Q_PROPERTY(double minScale READ minScale CONSTANT)
    Q_PROPERTY(QString parentLayerId READ parentLayerId CONSTANT)
    Q_PROPERTY(double parentLayerIdAsInt READ parentLayerIdAsInt CONSTANT REVISION 3)
    Q_PROPERTY(QStringList sublayerIds READ sublayerIds CONSTANT)
    Q_PROPERTY(QList<double> sublayerIdsAsInts READ sublayerIdsAsInts CONSTANT REVISION 3)

public:
    QmlMapServiceLayerIdInfo(
        const std::shared_ptr<QGVImpl::MapServiceLayerIdInfoImpl> &impl, QObject *parent);
    ~QmlMapServiceLayerIdInfo() override;

    // Borrowed from the base and const, so callers can read the layer description but not alter it
    // through here.
    const QGVImpl::MapServiceLayerIdInfoImpl *rtMapServiceLayerIdInfoImpl() const;

    bool defaultVisible() const;
    double maxScale() const;
    double minScale() const;
    QString parentLayerId() const;
    double parentLayerIdAsInt();
    QStringList sublayerIds() const;
    QList<double> sublayerIdsAsInts();
};
