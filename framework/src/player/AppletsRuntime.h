#pragma once

class AppletsPlayer;

// The process-wide registry of the one player, kept on the application object so that every
// module in the process sees the same player.
class AppletsRuntime
{
public:
    AppletsRuntime() = delete;

    static void initialize(AppletsPlayer *player);
    static void setAppletsPlayer(AppletsPlayer *player);
    static AppletsPlayer *appletsPlayer();
};
