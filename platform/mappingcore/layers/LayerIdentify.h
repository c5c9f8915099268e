#pragma once

#include "LayerPicture.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace QGVImpl {

class GeoElementImpl;
class LayerContentImpl;

// An identify that a layer's service answers: the view it is asked for (centred on the point), the
// tolerance around the point in DIPs and the most elements wanted.
struct LayerIdentifyRequest
{
    ViewState view;
    double tolerance = 0.0;
    int maximum = 0;
};

// One element found, with the sublayer it belongs to.
struct LayerIdentifyHit
{
    std::shared_ptr<LayerContentImpl> sublayer;
    std::shared_ptr<GeoElementImpl> element;
};

// The hits in the service's order (at most the maximum), whether it had more, and the error that ended
// the search (empty when it ran).
using LayerIdentifyDone
    = std::function<void(const QList<LayerIdentifyHit> &hits, bool exceeded, const QString &error)>;

} // namespace QGVImpl
