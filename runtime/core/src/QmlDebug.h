#pragma once

// The switches of the mapping module's logging categories, all named "Qelvo.TerrikRuntime...".
class QmlDebug
{
public:
    static void setAllEnabled(bool enabled);
    static void loadFilterRules();
};
