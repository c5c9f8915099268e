// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public class Build {
    public static class VERSION { public static final int SDK_INT = 0; }
}
