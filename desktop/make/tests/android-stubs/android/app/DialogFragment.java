// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.app;
public class DialogFragment {
    public static final int STYLE_NO_TITLE = 1;
    public void onCreate(android.os.Bundle savedInstanceState) { throw new RuntimeException("Stub!"); }
    public android.view.View onCreateView(android.view.LayoutInflater inflater, android.view.ViewGroup container, android.os.Bundle savedInstanceState) { throw new RuntimeException("Stub!"); }
    public void onResume() { throw new RuntimeException("Stub!"); }
    public void onPause() { throw new RuntimeException("Stub!"); }
    public void setRetainInstance(boolean retain) { throw new RuntimeException("Stub!"); }
    public void setStyle(int style, int theme) { throw new RuntimeException("Stub!"); }
    public Dialog getDialog() { throw new RuntimeException("Stub!"); }
    public void dismiss() { throw new RuntimeException("Stub!"); }
    public final android.os.Bundle getArguments() { throw new RuntimeException("Stub!"); }
    public void setArguments(android.os.Bundle args) { throw new RuntimeException("Stub!"); }
    public void show(FragmentManager manager, String tag) { throw new RuntimeException("Stub!"); }
    public final Activity getActivity() { throw new RuntimeException("Stub!"); }
}
