// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.net;
public abstract class Uri implements android.os.Parcelable {
    public static final Uri EMPTY = null;
    public static Uri parse(String uriString) { throw new RuntimeException("Stub!"); }
    public static Uri fromFile(java.io.File file) { throw new RuntimeException("Stub!"); }
    public abstract String getScheme();
    public abstract String getPath();
    public abstract String getAuthority();
}
