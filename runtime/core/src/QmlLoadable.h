#pragma once

#include "QmlEnums.h"

// Mixin of wrappers that load. The combining QML class declares loadStatus (notify loadStatusChanged),
// loadError (notify loadErrorChanged) and the invokables load(), cancelLoad() and retryLoad().
class QmlLoadable
{
public:
    virtual ~QmlLoadable();

    virtual void cancelLoad() = 0;
    virtual void load() = 0;
    virtual void retryLoad() = 0;
    // Emits the change signals of the properties that loading fills in.
    virtual void emitLoadablePropertiesChanged() = 0;
    virtual QmlEnums::LoadStatus loadStatus() const = 0;
    virtual bool isLoadedOrLoading() const;
};
