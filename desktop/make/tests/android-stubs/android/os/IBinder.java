// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.os;
public interface IBinder { }
