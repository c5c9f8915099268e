// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.app;
public final class NotificationChannel {
    public NotificationChannel(String id, CharSequence name, int importance) { throw new RuntimeException("Stub!"); }
    public void enableLights(boolean lights) { throw new RuntimeException("Stub!"); }
    public void setLightColor(int argb) { throw new RuntimeException("Stub!"); }
    public void enableVibration(boolean vibration) { throw new RuntimeException("Stub!"); }
    public void setVibrationPattern(long[] pattern) { throw new RuntimeException("Stub!"); }
    public void setLockscreenVisibility(int visibility) { throw new RuntimeException("Stub!"); }
}
