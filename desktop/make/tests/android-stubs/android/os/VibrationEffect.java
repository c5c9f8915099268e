// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public abstract class VibrationEffect {
    public static VibrationEffect createOneShot(long milliseconds, int amplitude) { throw new RuntimeException("Stub!"); }
    public static VibrationEffect createWaveform(long[] timings, int repeat) { throw new RuntimeException("Stub!"); }
}
