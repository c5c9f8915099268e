// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.view;
public abstract class Window {
    public void setFlags(int flags, int mask) { throw new RuntimeException("Stub!"); }
    public abstract View getDecorView();
}
