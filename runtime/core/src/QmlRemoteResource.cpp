#include "QmlRemoteResource.h"

QmlRemoteResource::~QmlRemoteResource() = default;
