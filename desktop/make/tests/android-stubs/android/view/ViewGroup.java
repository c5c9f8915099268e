// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.view;
public abstract class ViewGroup extends View { }
