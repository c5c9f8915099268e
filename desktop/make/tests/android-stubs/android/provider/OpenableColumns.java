// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.provider;
public interface OpenableColumns { String DISPLAY_NAME = "_display_name"; }
