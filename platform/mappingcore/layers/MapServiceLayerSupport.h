#pragma once

#include "MapServiceDescription.h"

#include <QUrl>

#include <functional>
#include <memory>

class QObject;

namespace QGVImpl {

class EnvelopeImpl;
class ErrorImpl;
class MapServiceInfoImpl;
class RemoteResourceImpl;
class TerrikSublayerImpl;
class TerrikSublayerListImpl;
class TileInfoImpl;

// What the map service layers share of loading: the description's request and what it becomes.
namespace MapServiceLayerSupport {

// The largest description answer taken.
constexpr qint64 MaximumDescriptionBytes = 16 * 1024 * 1024;

using DescriptionRead
    = std::function<void(const MapServiceDescription &description, const std::shared_ptr<ErrorImpl> &error)>;
// GET of the resource's URL, read as a description; the error names the URL and the reason.
void readDescription(QObject *context, const RemoteResourceImpl *resource, DescriptionRead done);

std::shared_ptr<MapServiceInfoImpl> serviceInfo(const QUrl &url, const MapServiceDescription &description);
// Null when the description has none or its tile info is unusable.
std::shared_ptr<TileInfoImpl> tileInfo(const MapServiceDescription &description);
std::shared_ptr<EnvelopeImpl> fullExtent(const MapServiceDescription &description);

// Builds the service's sublayer tree into top: each entry becomes the sublayer that `declared` holds for
// its id, else a new one from make(id), described by its entry; children go into their parent's list.
// Declared sublayers whose id the service does not have fail their load, unless they draw from a source of
// their own.
void buildSublayers(const MapServiceDescription &description, const std::shared_ptr<MapServiceInfoImpl> &info,
    const std::shared_ptr<TerrikSublayerListImpl> &top,
    const std::function<std::shared_ptr<TerrikSublayerImpl>(qint64 id)> &make);

std::shared_ptr<ErrorImpl> loadError(const QString &message);

} // namespace MapServiceLayerSupport

} // namespace QGVImpl
