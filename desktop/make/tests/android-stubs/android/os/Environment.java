// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public class Environment {
    public static java.io.File getExternalStorageDirectory() { throw new RuntimeException("Stub!"); }
}
