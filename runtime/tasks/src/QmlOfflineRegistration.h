#pragma once

// The offline tasks and their jobs, registered in the mapping module.
class QmlOfflineRegistration
{
public:
    static void registerTypes(const char *uri);
};
