// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public final class CancellationSignal {
    public void cancel() { throw new RuntimeException("Stub!"); }
}
