// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public final class Bundle {
    public void putString(String key, String value) { throw new RuntimeException("Stub!"); }
    public String getString(String key) { throw new RuntimeException("Stub!"); }
}
