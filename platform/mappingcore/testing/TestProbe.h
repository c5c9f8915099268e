#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace QGVImpl {

class AnalysisImpl;
class AuthenticationChallengeImpl;
class EncFeatureImpl;
class LayerImpl;

// Looks into objects of every area, or makes them act, where tests of the wrappers need what only the core
// sees: a layer's chart features, a tile request, a viewshed's result, a challenge, every view's
// attribution. Tests, benchmarks and fuzz targets link this library; the product never does.
class TestProbe
{
public:
    TestProbe() = delete;

    // The features of a loaded ENC layer in file order; empty for another layer.
    static QList<std::shared_ptr<EncFeatureImpl>> encFeaturesOf(const std::shared_ptr<LayerImpl> &layer);

    // Tile layers: emits the layer's tileRequest (image tiled layers) or tileUrlRequest (service image
    // tiled layers), or fetches the tile as the layer does (its other kinds), for a tile not held yet.
    static void requestTile(const std::shared_ptr<LayerImpl> &layer, int level, int row, int column);

    // What a viewshed computed at a WGS 84 position: 0 visible, 1 obstructed, -1 not analysed or not
    // computed (also for an analysis that is no viewshed).
    static int viewshedState(
        const std::shared_ptr<AnalysisImpl> &viewshed, double longitude, double latitude);

    // The authentication manager raises this challenge now.
    static void raiseChallenge(const std::shared_ptr<AuthenticationChallengeImpl> &challenge);
    // How many receivers the authentication manager's challenge signal has.
    static int challengeReceiverCount();

    // Every live and later view reports this as its attribution, as a map's layers would; empty ends it.
    // Thread-safe.
    static void setAttributionText(const QString &text);
};

} // namespace QGVImpl
