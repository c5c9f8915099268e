// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.view;
public abstract class LayoutInflater {
    public View inflate(int resource, ViewGroup root, boolean attachToRoot) { throw new RuntimeException("Stub!"); }
}
