// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.text;
public class Html {
    public static final int FROM_HTML_MODE_LEGACY = 0;
    public static Spanned fromHtml(String source) { throw new RuntimeException("Stub!"); }
    public static Spanned fromHtml(String source, int flags) { throw new RuntimeException("Stub!"); }
}
