// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.widget;
public class ImageView extends android.view.View {
    public void setImageResource(int resId) { throw new RuntimeException("Stub!"); }
}
