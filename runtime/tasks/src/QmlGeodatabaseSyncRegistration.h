#pragma once

// The geodatabase sync task, its parameters, jobs and results, and the delta import utility.
class QmlGeodatabaseSyncRegistration
{
public:
    static void registerTypes(const char *uri);
};
