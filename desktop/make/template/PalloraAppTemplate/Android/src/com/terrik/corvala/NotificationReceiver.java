package com.terrik.corvala;

import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.graphics.BitmapFactory;
import android.graphics.Color;
import android.os.Build;

import @androidPackageName@.R;

// Shows the notification an alarm of the activity's schedule brings, then tells the module.
public class NotificationReceiver extends BroadcastReceiver
{
    static {
        try {
            System.loadLibrary("qml_Terrik_Corvala_Notifications_Local_libCorvalaNotificationsLocalPlugin");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("Failed to load libCorvalaNotificationsLocalPlugin.so");
        }
    }

    public static native void triggerInvoked(int identifier, long notification_instance);

    @Override
    public void onReceive(Context context, Intent intent)
    {
        String label = context.getString(R.string.app_name);
        String channelId = label + "_channel_id";
        NotificationManager manager = (NotificationManager) context.getSystemService(Context.NOTIFICATION_SERVICE);
        if (Build.VERSION.SDK_INT >= 26) {
            NotificationChannel channel = new NotificationChannel(channelId, label, NotificationManager.IMPORTANCE_DEFAULT);
            channel.enableLights(true);
            channel.setLightColor(Color.GREEN);
            channel.enableVibration(true);
            channel.setVibrationPattern(new long[] { 500, 500, 500, 500, 500 });
            channel.setLockscreenVisibility(Notification.VISIBILITY_PUBLIC);
            manager.createNotificationChannel(channel);
        }
        Intent launch = context.getPackageManager().getLaunchIntentForPackage(context.getPackageName());
        launch.setFlags(Intent.FLAG_ACTIVITY_SINGLE_TOP);
        PendingIntent tap = PendingIntent.getActivity(context, 0, launch, 0);
        Notification.Builder builder = Build.VERSION.SDK_INT >= 26 ? new Notification.Builder(context, channelId)
                                                                   : new Notification.Builder(context);
        builder.setSmallIcon(R.drawable.icon)
            .setLargeIcon(BitmapFactory.decodeResource(context.getResources(), R.drawable.icon))
            .setContentTitle(intent.getStringExtra("title"))
            .setContentText(intent.getStringExtra("message"))
            .setAutoCancel(true)
            .setContentIntent(tap);
        int id = intent.getIntExtra("id", 0);
        manager.notify(id, builder.build());
        triggerInvoked(id, intent.getLongExtra("notification_instance", 0));
    }
}
