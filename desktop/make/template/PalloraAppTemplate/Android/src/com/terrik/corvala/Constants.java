package com.terrik.corvala;

@androidBackgroundLocationStartTag@
// Names the background-location service and its notification go by.
public final class Constants
{
    public static final String ACTION_MAIN = "@androidPackageName@.action.main";
    public static final String ACTION_START_FOREGROUND = "@androidPackageName@.action.startforeground";
    public static final String ACTION_STOP_FOREGROUND = "@androidPackageName@.action.stopforeground";
    public static final String CHANNEL_ID = "@androidPackageName@_channel_id";
    public static final String CHANNEL_NAME = "@androidPackageName@_background_location";
    public static final int FOREGROUND_NOTIFICATION_ID = 101;
    public static final String NOTIFICATION_TEXT = "App may be using your current location";
    public static final String CLOSE_ACTION = "close";
    public static final String WAKE_LOCK_TAG = "@androidPackageName@";

    private Constants()
    {
    }
}
@androidBackgroundLocationEndTag@
