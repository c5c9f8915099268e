#pragma once

// The nautical chart types of the mapping module, from 100.2.
class QmlEncRegistration
{
public:
    static void registerTypes(const char *uri);
};
