// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content.res;
public final class AssetManager {
    public final java.io.InputStream open(String fileName) throws java.io.IOException { throw new RuntimeException("Stub!"); }
}
