// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content.res;
public final class Configuration {
    public static final int SCREENLAYOUT_SIZE_MASK = 0x0f;
    public static final int SCREENLAYOUT_SIZE_XLARGE = 0x04;
    public int screenLayout;
}
