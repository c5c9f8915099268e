#pragma once

// The portal types, registered in the mapping module.
class QmlPortalRegistration
{
public:
    static void registerTypes(const char *uri);
};
