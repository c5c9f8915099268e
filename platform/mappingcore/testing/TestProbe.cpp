/*
 * Gets at core-only behaviour by downcasting a base pointer to the class that has the wanted call,
 * or by going to the authentication manager's instance or a static of GeoViewImpl. A failed cast,
 * null input included, is no error: it gives an empty list, no action or -1.
 */
#include "TestProbe.h"

#include "AuthenticationChallengeImpl.h"
#include "AuthenticationManagerImpl.h"
#include "EncFeatureImpl.h"
#include "EncLayerImpl.h"
#include "GeoViewImpl.h"
#include "ImageTiledLayerImpl.h"
#include "TileKeyImpl.h"
#include "ViewshedImpl.h"

namespace QGVImpl {

QList<std::shared_ptr<EncFeatureImpl>> TestProbe::encFeaturesOf(const std::shared_ptr<LayerImpl> &layer)
{
    const auto enc = std::dynamic_pointer_cast<EncLayerImpl>(layer);
    return enc ? enc->features() : QList<std::shared_ptr<EncFeatureImpl>>();
}

void TestProbe::requestTile(const std::shared_ptr<LayerImpl> &layer, int level, int row, int column)
{
    // For a layer that is no ImageTiledLayerImpl nothing is requested, and the caller is not told.
    if (auto tiled = std::dynamic_pointer_cast<ImageTiledLayerImpl>(layer))
        tiled->requestTile(std::make_shared<TileKeyImpl>(level, row, column));
}

int TestProbe::viewshedState(const std::shared_ptr<AnalysisImpl> &viewshed, double longitude, double latitude)
{
    const auto *analysis = dynamic_cast<const ViewshedImpl *>(viewshed.get());
    return analysis ? analysis->stateAt(longitude, latitude) : -1;
}

void TestProbe::raiseChallenge(const std::shared_ptr<AuthenticationChallengeImpl> &challenge)
{
    // Directly connected receivers run before this returns.
    emit AuthenticationManagerImpl::instance()->authenticationChallenge(challenge);
}

int TestProbe::challengeReceiverCount()
{
    return AuthenticationManagerImpl::instance()->challengeReceiverCount();
}

void TestProbe::setAttributionText(const QString &text)
{
    GeoViewImpl::setAttributionTextForAll(text);
}

} // namespace QGVImpl
