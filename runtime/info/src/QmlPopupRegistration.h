#pragma once

// The popup types, registered in the mapping module.
class QmlPopupRegistration
{
public:
    static void registerTypes(const char *uri);
};
