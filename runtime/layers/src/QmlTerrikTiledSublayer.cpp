/*
 * Passes the core sublayer and the parent on to QmlTerrikSublayer, adding no state.
 */
#include "QmlTerrikTiledSublayer.h"

QmlTerrikTiledSublayer::QmlTerrikTiledSublayer(
    const std::shared_ptr<QGVImpl::TerrikSublayerImpl> &impl, QObject *parent)
    : QmlTerrikSublayer(impl, parent)
{ }

QmlTerrikTiledSublayer::~QmlTerrikTiledSublayer() = default;
