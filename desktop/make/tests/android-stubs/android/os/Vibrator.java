// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public abstract class Vibrator {
    public void vibrate(long milliseconds) { throw new RuntimeException("Stub!"); }
    public void vibrate(VibrationEffect vibe) { throw new RuntimeException("Stub!"); }
    public abstract boolean hasVibrator();
}
