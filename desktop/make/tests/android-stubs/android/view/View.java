// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.view;
public class View {
    public static final int SYSTEM_UI_FLAG_FULLSCREEN = 4;
    public void setSystemUiVisibility(int visibility) { throw new RuntimeException("Stub!"); }
    public View findViewById(int id) { throw new RuntimeException("Stub!"); }
    public void setOnClickListener(OnClickListener listener) { throw new RuntimeException("Stub!"); }
    public boolean postDelayed(Runnable action, long delayMillis) { throw new RuntimeException("Stub!"); }
    public boolean removeCallbacks(Runnable action) { throw new RuntimeException("Stub!"); }
    public android.content.res.Resources getResources() { throw new RuntimeException("Stub!"); }
    public interface OnClickListener { void onClick(View v); }
}
