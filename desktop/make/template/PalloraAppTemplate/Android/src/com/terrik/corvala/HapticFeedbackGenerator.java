package com.terrik.corvala;

@androidVibrationStartTag@
import android.content.Context;
import android.os.Build;
import android.os.VibrationEffect;
import android.os.Vibrator;

// Haptic feedback of the notifications module: eight effects from Android 8 on, a plain second-long
// vibration otherwise.
public class HapticFeedbackGenerator
{
    // One shot: {duration, amplitude}; waveform: the timings, marked by a leading -1.
    public static long[] effect(int type)
    {
        switch (type) {
        case 0: return new long[] { 100, 50 };
        case 1: return new long[] { 100, 100 };
        case 2: return new long[] { 100, 200 };
        case 3: return new long[] { 60, 30 };
        case 4: return new long[] { -1, 0, 100 };
        case 5: return new long[] { -1, 0, 100, 0, 100, 0, 100 };
        case 6: return new long[] { -1, 0, 40, 100, 60 };
        case 7: return new long[] { 100, 100 };
        default: return null;
        }
    }

    private static Vibrator vibrator()
    {
        QmlApplicationActivity activity = QmlApplicationActivity.instance();
        return activity == null ? null : (Vibrator) activity.getSystemService(Context.VIBRATOR_SERVICE);
    }

    public static void send(int type)
    {
        long[] effect = effect(type);
        Vibrator vibrator = vibrator();
        if (effect == null || Build.VERSION.SDK_INT < 26 || vibrator == null) {
            vibrate();
            return;
        }
        if (effect[0] == -1) {
            long[] timings = new long[effect.length - 1];
            System.arraycopy(effect, 1, timings, 0, timings.length);
            vibrator.vibrate(VibrationEffect.createWaveform(timings, -1));
        } else {
            vibrator.vibrate(VibrationEffect.createOneShot(effect[0], (int) effect[1]));
        }
    }

    public static void vibrate()
    {
        Vibrator vibrator = vibrator();
        if (vibrator != null)
            vibrator.vibrate(1000);
    }

    public static boolean hasVibration()
    {
        Vibrator vibrator = vibrator();
        return vibrator != null && vibrator.hasVibrator();
    }
}
@androidVibrationEndTag@
