/*
 * Turns a core symbol into the QML wrapper that matches its kind. create() picks a pair of wrapper
 * class and core class from the type the symbol reports, and adopt() checks that the object really
 * is of that core class before it builds the wrapper. Nothing is cached: two calls for one core
 * symbol give two separate QML objects over the same core object.
 */
#include "QmlSymbolFactory.h"

#include "CompositeSymbolImpl.h"
#include "DistanceCompositeSceneSymbolImpl.h"
#include "MarkerSceneSymbolImpl.h"
#include "ModelSceneSymbolImpl.h"
#include "PictureFillSymbolImpl.h"
#include "PictureMarkerSymbolImpl.h"
#include "QmlCompositeSymbol.h"
#include "QmlDistanceCompositeSceneSymbol.h"
#include "QmlJavaScriptOwned.h"
#include "QmlMarkerSceneSymbol.h"
#include "QmlModelSceneSymbol.h"
#include "QmlMultilayerSymbol.h"
#include "QmlPictureFillSymbol.h"
#include "QmlPictureMarkerSymbol.h"
#include "QmlSimpleFillSymbol.h"
#include "QmlSimpleLineSymbol.h"
#include "QmlSimpleMarkerSymbol.h"
#include "QmlSymbol.h"
#include "QmlTextSymbol.h"
#include "SimpleFillSymbolImpl.h"
#include "SimpleLineSymbolImpl.h"
#include "SimpleMarkerSymbolImpl.h"
#include "SymbolImpl.h"
#include "TextSymbolImpl.h"

#include <QQmlEngine>

namespace {

// A kind's wrapper over the core symbol, only when the core object is of the kind's class: a type getter
// alone does not make it one.
template<typename Wrapper, typename Impl>
QmlSymbol *adopt(const std::shared_ptr<QGVImpl::SymbolImpl> &impl)
{
    // The result shares ownership with impl. A class mismatch gives a null pointer, not an
    // exception, and becomes a null wrapper below.
    auto kindImpl = std::dynamic_pointer_cast<Impl>(impl);
    return kindImpl ? javaScriptOwned(new Wrapper(kindImpl, nullptr)) : nullptr;
}

} // namespace

QmlSymbol *QmlSymbolFactory::create(const std::shared_ptr<QGVImpl::SymbolImpl> &impl)
{
    // The type is read through the pointer below, so null has to leave first. It is an ordinary
    // input: QmlSymbolStyle::fetchSymbolResult passes null until a fetch has brought a symbol.
    if (!impl)
        return nullptr;

    using Type = Qelvo::TerrikRuntime::SymbolType;
    // A case must name the core class its type value goes with. With SymbolTypeTextSymbol reported
    // by an object that is not a TextSymbolImpl, for example, the cast in adopt() fails and the
    // caller gets null.
    switch (impl->symbolType()) {
    case Type::SymbolTypeSimpleFillSymbol:
        return adopt<QmlSimpleFillSymbol, QGVImpl::SimpleFillSymbolImpl>(impl);
    case Type::SymbolTypeSimpleLineSymbol:
        return adopt<QmlSimpleLineSymbol, QGVImpl::SimpleLineSymbolImpl>(impl);
    case Type::SymbolTypeSimpleMarkerSymbol:
        return adopt<QmlSimpleMarkerSymbol, QGVImpl::SimpleMarkerSymbolImpl>(impl);
    case Type::SymbolTypePictureMarkerSymbol:
        return adopt<QmlPictureMarkerSymbol, QGVImpl::PictureMarkerSymbolImpl>(impl);
    case Type::SymbolTypePictureFillSymbol:
        return adopt<QmlPictureFillSymbol, QGVImpl::PictureFillSymbolImpl>(impl);
    case Type::SymbolTypeTextSymbol:
        return adopt<QmlTextSymbol, QGVImpl::TextSymbolImpl>(impl);
    case Type::SymbolTypeCompositeSymbol:
        return adopt<QmlCompositeSymbol, QGVImpl::CompositeSymbolImpl>(impl);
    case Type::SymbolTypeMultilayerPointSymbol:
        return adopt<QmlMultilayerPointSymbol, QGVImpl::MultilayerPointSymbolImpl>(impl);
    case Type::SymbolTypeMultilayerPolylineSymbol:
        return adopt<QmlMultilayerPolylineSymbol, QGVImpl::MultilayerPolylineSymbolImpl>(impl);
    case Type::SymbolTypeMultilayerPolygonSymbol:
        return adopt<QmlMultilayerPolygonSymbol, QGVImpl::MultilayerPolygonSymbolImpl>(impl);
    case Type::SymbolTypeSimpleMarkerSceneSymbol:
        return adopt<QmlSimpleMarkerSceneSymbol, QGVImpl::SimpleMarkerSceneSymbolImpl>(impl);
    case Type::SymbolTypeModelSceneSymbol:
        return adopt<QmlModelSceneSymbol, QGVImpl::ModelSceneSymbolImpl>(impl);
    case Type::SymbolTypeDistanceCompositeSceneSymbol:
        return adopt<QmlDistanceCompositeSceneSymbol, QGVImpl::DistanceCompositeSceneSymbolImpl>(impl);
    // The cast target is the pointer's own class here, so it cannot fail for a non-null impl.
    case Type::SymbolTypeUnsupportedSymbol:
        // Still JSON and a swatch, as a bare symbol.
        return adopt<QmlSymbol, QGVImpl::SymbolImpl>(impl);
    default:
        // Kinds whose wrappers do not exist yet, and unknown ones.
        return nullptr;
    }
}
