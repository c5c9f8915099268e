// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content;
public final class ComponentName { }
