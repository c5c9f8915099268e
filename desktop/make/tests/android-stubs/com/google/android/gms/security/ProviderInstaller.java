// Signature-only stand-in for compiling the app template's Java on the desktop.
package com.google.android.gms.security;
public class ProviderInstaller {
    public static void installIfNeededAsync(android.content.Context context, ProviderInstallListener listener) { throw new RuntimeException("Stub!"); }
    public interface ProviderInstallListener {
        void onProviderInstalled();
        void onProviderInstallFailed(int errorCode, android.content.Intent recoveryIntent);
    }
}
