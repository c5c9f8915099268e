// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.app;
public class Dialog {
    public void setCanceledOnTouchOutside(boolean cancel) { throw new RuntimeException("Stub!"); }
}
