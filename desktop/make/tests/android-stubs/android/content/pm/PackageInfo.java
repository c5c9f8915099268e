// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content.pm;
public class PackageInfo { }
