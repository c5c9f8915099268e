#pragma once

// The one place that decides whether the framework and its modules behave as on Android or as on a
// desktop: the platform back-end factories and every Android-only step (permission asks, hidden
// environment) ask it.
class RunningPlatform
{
public:
    RunningPlatform() = delete;

    // True on Android; on Linux only while a test has switched the Android stand-in on.
    static bool isAndroid();
};
