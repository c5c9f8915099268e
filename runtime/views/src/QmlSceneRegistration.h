#pragma once

// The types of scene views, their cameras' controllers, analyses and mobile map packages, registered in
// the mapping module.
class QmlSceneRegistration
{
public:
    static void registerTypes(const char *uri);
};
