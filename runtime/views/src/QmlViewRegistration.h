#pragma once

// The types of maps, basemaps and their views' values, registered in the mapping module.
class QmlViewRegistration
{
public:
    static void registerTypes(const char *uri);
};
