// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.view;
public interface WindowManager {
    class LayoutParams { public static final int FLAG_FULLSCREEN = 0x00000400; }
}
