/*
 * Declares a read-only QML view of a finished export. It has no setters and no change signals, and
 * both properties are CONSTANT, so bindings read them without waiting for an update.
 */
#pragma once

#include "QmlObject.h"

#include <memory>

namespace QGVImpl {
class ExportVectorTilesResultImpl;
} // namespace QGVImpl

class QmlItemResourceCache;
class QmlVectorTileCache;

// What a vector tile export wrote ("ExportVectorTilesResult"): the tile cache and the style resources.
class QmlExportVectorTilesResult : public QmlObject
{
    Q_OBJECT

    Q_PROPERTY(QmlVectorTileCache *vectorTileCache READ vectorTileCache CONSTANT)
    Q_PROPERTY(QmlItemResourceCache *itemResourceCache READ itemResourceCache CONSTANT)

public:
    // Not invokable from QML: a result is made from a core object.
    QmlExportVectorTilesResult(
        const std::shared_ptr<QGVImpl::ExportVectorTilesResultImpl> &impl, QObject *parent);
    ~QmlExportVectorTilesResult() override;

    std::shared_ptr<QGVImpl::ObjectImpl> rtObjectImplSP() const override;
    QGVImpl::ExportVectorTilesResultImpl *rtExportVectorTilesResultImpl() const { return m_impl.get(); }
    // Shares ownership, so the core result can outlive this wrapper.
    std::shared_ptr<QGVImpl::ExportVectorTilesResultImpl> rtExportVectorTilesResultImplSP() const
    {
        return m_impl;
    }

    QmlVectorTileCache *vectorTileCache() const;
    QmlItemResourceCache *itemResourceCache() const;

private:
    // Set once in the constructor and may be null.
    std::shared_ptr<QGVImpl::ExportVectorTilesResultImpl> m_impl;
};
