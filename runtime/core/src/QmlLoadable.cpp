/*
 * Derives the loaded-or-loading answer from loadStatus(), read once so both comparisons see the
 * same value.
 */
#include "QmlLoadable.h"

QmlLoadable::~QmlLoadable() = default;

bool QmlLoadable::isLoadedOrLoading() const
{
    const QmlEnums::LoadStatus status = loadStatus();
    return status == QmlEnums::LoadStatus::LoadStatusLoaded
        || status == QmlEnums::LoadStatus::LoadStatusLoading;
}
