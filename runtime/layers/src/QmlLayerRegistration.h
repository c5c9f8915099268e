#pragma once

// The QML types of the layers that show data: feature, tiled and map image layers with their sublayers,
// sublayer sources, tiling descriptions, tile caches and their list models.
class QmlLayerRegistration
{
public:
    QmlLayerRegistration() = delete;
    static void registerTypes(const char *uri);
};
