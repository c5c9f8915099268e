// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.util;
public class Base64 {
    public static final int DEFAULT = 0;
    public static String encodeToString(byte[] input, int flags) { throw new RuntimeException("Stub!"); }
    public static byte[] decode(String str, int flags) { throw new RuntimeException("Stub!"); }
}
