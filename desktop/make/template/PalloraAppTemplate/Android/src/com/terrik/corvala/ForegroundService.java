package com.terrik.corvala;

@androidBackgroundLocationStartTag@
import android.app.Notification;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.app.Service;
import android.content.Context;
import android.content.Intent;
import android.graphics.BitmapFactory;
import android.graphics.Color;
import android.os.Build;
import android.os.IBinder;
import android.os.PowerManager;

import @androidPackageName@.R;

// Keeps location updates alive while the app is in the background.
public class ForegroundService extends Service
{
    private static boolean m_running;
    private PowerManager.WakeLock m_wakeLock;

    public static boolean isRunning()
    {
        return m_running;
    }

    @Override
    public IBinder onBind(Intent intent)
    {
        return null;
    }

    @Override
    public int onStartCommand(Intent intent, int flags, int startId)
    {
        if (intent == null)
            return START_STICKY;
        if (Constants.ACTION_START_FOREGROUND.equals(intent.getAction())) {
            if (m_wakeLock == null || !m_wakeLock.isHeld()) {
                PowerManager power = (PowerManager) getSystemService(Context.POWER_SERVICE);
                m_wakeLock = power.newWakeLock(PowerManager.PARTIAL_WAKE_LOCK, Constants.WAKE_LOCK_TAG);
                m_wakeLock.acquire();
            }
            m_running = true;
            startForeground(Constants.FOREGROUND_NOTIFICATION_ID, notification());
        } else if (Constants.ACTION_STOP_FOREGROUND.equals(intent.getAction())) {
            stopForeground(true);
            stopSelf();
            m_running = false;
        }
        return START_STICKY;
    }

    private Notification notification()
    {
        Notification.Builder builder;
        if (Build.VERSION.SDK_INT >= 26) {
            NotificationChannel channel = new NotificationChannel(Constants.CHANNEL_ID, Constants.CHANNEL_NAME,
                                                                  NotificationManager.IMPORTANCE_DEFAULT);
            channel.enableLights(true);
            channel.setLightColor(Color.GREEN);
            channel.setLockscreenVisibility(Notification.VISIBILITY_PUBLIC);
            ((NotificationManager) getSystemService(Context.NOTIFICATION_SERVICE)).createNotificationChannel(channel);
            builder = new Notification.Builder(this, Constants.CHANNEL_ID);
            builder.setColorized(true).setColor(0xff0079c1);
        } else {
            builder = new Notification.Builder(this);
        }
        Intent stop = new Intent(this, ForegroundService.class);
        stop.setAction(Constants.ACTION_STOP_FOREGROUND);
        PendingIntent stopIntent = PendingIntent.getService(this, 0, stop, 0);
        return builder.setSmallIcon(R.drawable.icon)
            .setLargeIcon(BitmapFactory.decodeResource(getResources(), R.drawable.icon))
            .setContentTitle(getString(R.string.app_name))
            .setContentText(Constants.NOTIFICATION_TEXT)
            .setOngoing(true)
            .setAutoCancel(true)
            .addAction(android.R.drawable.ic_menu_close_clear_cancel, Constants.CLOSE_ACTION, stopIntent)
            .build();
    }

    @Override
    public void onDestroy()
    {
        m_running = false;
        if (m_wakeLock != null && m_wakeLock.isHeld())
            m_wakeLock.release();
        super.onDestroy();
    }
}
@androidBackgroundLocationEndTag@
