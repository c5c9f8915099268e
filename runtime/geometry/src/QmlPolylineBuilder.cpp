/*
 * Specialises the multipart builder for polylines. The base holds the core builder and does the
 * work on parts; this class supplies a builder of the right type and casts it back on access.
 */
#include "QmlPolylineBuilder.h"

#include "PartCollectionImpl.h"
#include "PolylineBuilderImpl.h"
#include "QmlJavaScriptOwned.h"
#include "QmlPartCollection.h"

QmlPolylineBuilder::QmlPolylineBuilder(QObject *parent)
    : QmlPolylineBuilder(std::make_shared<QGVImpl::PolylineBuilderImpl>(), parent)
{ }

QmlPolylineBuilder::QmlPolylineBuilder(
    const std::shared_ptr<QGVImpl::PolylineBuilderImpl> &builder, QObject *parent)
    : QmlMultipartBuilder(builder, parent)
{ }

QmlPolylineBuilder::~QmlPolylineBuilder() = default;

void QmlPolylineBuilder::setParts(QmlPartCollection *parts)
{
    // Null must be tested before the core collection is fetched; it is passed on as a null
    // pointer.
    setPartCollection(parts ? parts->rtPartCollectionImplSP() : nullptr);
}

QmlPartCollection *QmlPolylineBuilder::parts() const
{
    // Qualified with the base's name, as a plain parts() would call this method again without end.
    return QmlMultipartBuilder::parts();
}

QGVImpl::PolylineBuilderImpl *QmlPolylineBuilder::rtPolylineBuilderImpl()
{
    return builderAs<QGVImpl::PolylineBuilderImpl>();
}

const QGVImpl::PolylineBuilderImpl *QmlPolylineBuilder::rtPolylineBuilderImpl() const
{
    return builderAs<QGVImpl::PolylineBuilderImpl>();
}

std::shared_ptr<QGVImpl::PolylineBuilderImpl> QmlPolylineBuilder::rtPolylineBuilderImplSP() const
{
    return builderAsSP<QGVImpl::PolylineBuilderImpl>();
}
