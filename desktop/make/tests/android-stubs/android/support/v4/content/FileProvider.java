// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.support.v4.content;
public class FileProvider {
    public static android.net.Uri getUriForFile(android.content.Context context, String authority, java.io.File file) { throw new RuntimeException("Stub!"); }
}
