/*
 * Chooses the wrapper class for a core elevation source by its type and leaves reuse or creation
 * to wrapperFor.
 */
#include "QmlElevationSourceFactory.h"

#include "ElevationSourceImpl.h"
#include "QmlRasterElevationSource.h"
#include "QmlTerrikTiledElevationSource.h"

QmlElevationSource *QmlElevationSourceFactory::create(
    const std::shared_ptr<QGVImpl::ElevationSourceImpl> &impl)
{
    if (!impl)
        return nullptr;
    using Type = QGVImpl::ElevationSourceImpl::Type;
    switch (impl->elevationSourceType()) {
    case Type::TerrikTiled:
        return CreateModeOneToOne::wrapperFor<QmlTerrikTiledElevationSource>(impl);
    case Type::Raster:
        return CreateModeOneToOne::wrapperFor<QmlRasterElevationSource>(impl);
    // Listed instead of a default label, so compilers that check enum switches can point out a new
    // type here.
    case Type::Unknown:
        break;
    }
    return nullptr;
}
