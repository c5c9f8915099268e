/*
 * Passes the QML properties of a shapefile table on to a shared ShapefileFeatureTableImpl that the
 * base class holds; this class keeps no state of its own. Paths are URLs on the QML side and local
 * file paths on the implementation side. Without an implementation, reads give empty values and
 * calls do nothing.
 */
#include "QmlShapefileFeatureTable.h"

#include "QmlJavaScriptOwned.h"
#include "QmlShapefileInfo.h"
#include "ShapefileFeatureTableImpl.h"
#include "ShapefileInfoImpl.h"

QmlShapefileFeatureTable::QmlShapefileFeatureTable(QObject *parent)
    : QmlShapefileFeatureTable(std::make_shared<QGVImpl::ShapefileFeatureTableImpl>(), parent)
{ }

QmlShapefileFeatureTable::QmlShapefileFeatureTable(
    const std::shared_ptr<QGVImpl::ShapefileFeatureTableImpl> &table, QObject *parent)
    : QmlFeatureTable(table, parent)
{ }

QmlShapefileFeatureTable::~QmlShapefileFeatureTable() = default;

// Info and the spatial index flag have no setter, so their change signals are sent from here; the
// path is announced by setPath instead.
void QmlShapefileFeatureTable::emitLoadablePropertiesChanged()
{
    QmlFeatureTable::emitLoadablePropertiesChanged();
    emit infoChanged();
    emit spatialIndexEnabledChanged();
}

QGVImpl::ShapefileFeatureTableImpl *QmlShapefileFeatureTable::rtShapefileFeatureTableImpl()
{
    // The unchecked cast holds because both constructors hand the base a
    // ShapefileFeatureTableImpl.
    return static_cast<QGVImpl::ShapefileFeatureTableImpl *>(rtFeatureTableImpl());
}

const QGVImpl::ShapefileFeatureTableImpl *QmlShapefileFeatureTable::rtShapefileFeatureTableImpl() const
{
    return static_cast<const QGVImpl::ShapefileFeatureTableImpl *>(rtFeatureTableImpl());
}

std::shared_ptr<QGVImpl::ShapefileFeatureTableImpl>
QmlShapefileFeatureTable::rtShapefileFeatureTableImplSP() const
{
    return std::static_pointer_cast<QGVImpl::ShapefileFeatureTableImpl>(rtFeatureTableImplSP());
}

QUrl QmlShapefileFeatureTable::path() const
{
    const auto *impl = rtShapefileFeatureTableImpl();
    return impl ? QUrl::fromLocalFile(impl->path()) : QUrl();
}

void QmlShapefileFeatureTable::setPath(const QUrl &path)
{
    auto *impl = rtShapefileFeatureTableImpl();
    if (!impl || path == this->path())
        return;
    impl->setPath(path.toLocalFile());
    emit pathChanged();
}

QmlShapefileInfo *QmlShapefileFeatureTable::info() const
{
    const auto *impl = rtShapefileFeatureTableImpl();
    const auto info = impl ? impl->info() : nullptr;
    // The null parent matters: the QML engine does not collect an object that has one.
    return info ? javaScriptOwned(new QmlShapefileInfo(info, nullptr)) : nullptr;
}

bool QmlShapefileFeatureTable::spatialIndexEnabled() const
{
    const auto *impl = rtShapefileFeatureTableImpl();
    return impl && impl->spatialIndexEnabled();
}

void QmlShapefileFeatureTable::close()
{
    if (auto *impl = rtShapefileFeatureTableImpl())
        impl->close();
}
