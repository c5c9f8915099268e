// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.graphics;
public class BitmapFactory {
    public static Bitmap decodeResource(android.content.res.Resources res, int id) { throw new RuntimeException("Stub!"); }
}
