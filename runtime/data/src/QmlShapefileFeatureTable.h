#pragma once

#include "QmlFeatureTable.h"

#include <QUrl>

#include <memory>

namespace QGVImpl {
class ShapefileFeatureTableImpl;
} // namespace QGVImpl

class QmlShapefileInfo;

// A feature table over a shapefile named by its path ("ShapefileFeatureTable"). Setting the path neither
// loads nor reloads; the app loads the table.
class QmlShapefileFeatureTable : public QmlFeatureTable
{
    Q_OBJECT

    Q_PROPERTY(QUrl path READ path WRITE setPath NOTIFY pathChanged)
    // A new object on every read; null without metadata.
    Q_PROPERTY(QmlShapefileInfo *info READ info NOTIFY infoChanged)
    Q_PROPERTY(bool spatialIndexEnabled READ spatialIndexEnabled NOTIFY spatialIndexEnabledChanged)

public:
    explicit QmlShapefileFeatureTable(QObject *parent = nullptr);
    QmlShapefileFeatureTable(
        const std::shared_ptr<QGVImpl::ShapefileFeatureTableImpl> &table, QObject *parent);
    ~QmlShapefileFeatureTable() override;

    void emitLoadablePropertiesChanged() override;

    QGVImpl::ShapefileFeatureTableImpl *rtShapefileFeatureTableImpl();
    const QGVImpl::ShapefileFeatureTableImpl *rtShapefileFeatureTableImpl() const;
    std::shared_ptr<QGVImpl::ShapefileFeatureTableImpl> rtShapefileFeatureTableImplSP() const;

    QUrl path() const;
    void setPath(const QUrl &path);
    QmlShapefileInfo *info() const;
    bool spatialIndexEnabled() const;

    Q_REVISION(3) Q_INVOKABLE void close();

signals:
    void pathChanged();
    void infoChanged();
    void spatialIndexEnabledChanged();
};
