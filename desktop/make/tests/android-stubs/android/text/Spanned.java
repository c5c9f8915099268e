// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.text;
public interface Spanned extends CharSequence { }
