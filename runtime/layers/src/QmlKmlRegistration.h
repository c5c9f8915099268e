#pragma once

// The KML types of the mapping module, all from 100.4.
class QmlKmlRegistration
{
public:
    QmlKmlRegistration() = delete;
    static void registerTypes(const char *uri);
};
