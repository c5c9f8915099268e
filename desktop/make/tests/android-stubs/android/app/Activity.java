// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.app;
import android.content.Intent;
public class Activity extends android.content.Context {
    public Intent getIntent() { throw new RuntimeException("Stub!"); }
    public android.view.Window getWindow() { throw new RuntimeException("Stub!"); }
    public void setRequestedOrientation(int orientation) { throw new RuntimeException("Stub!"); }
    public FragmentManager getFragmentManager() { throw new RuntimeException("Stub!"); }
    protected void onCreate(android.os.Bundle savedInstanceState) { throw new RuntimeException("Stub!"); }
    protected void onResume() { throw new RuntimeException("Stub!"); }
    protected void onStop() { throw new RuntimeException("Stub!"); }
    protected void onDestroy() { throw new RuntimeException("Stub!"); }
    protected void onNewIntent(Intent intent) { throw new RuntimeException("Stub!"); }
}
