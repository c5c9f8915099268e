// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.widget;
public class TextView extends android.view.View {
    public final void setText(CharSequence text) { throw new RuntimeException("Stub!"); }
    public void setTextColor(int color) { throw new RuntimeException("Stub!"); }
}
