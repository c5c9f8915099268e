// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content.res;
public class Resources {
    public Configuration getConfiguration() { throw new RuntimeException("Stub!"); }
    public int getColor(int id, Theme theme) { throw new RuntimeException("Stub!"); }
    public int getIdentifier(String name, String defType, String defPackage) { throw new RuntimeException("Stub!"); }
    public java.io.InputStream openRawResource(int id) { throw new RuntimeException("Stub!"); }
    public final class Theme { }
}
