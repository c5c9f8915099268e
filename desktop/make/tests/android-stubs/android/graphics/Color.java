// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.graphics;
public class Color { public static final int GREEN = 0xFF00FF00; }
