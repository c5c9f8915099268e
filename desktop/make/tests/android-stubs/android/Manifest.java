// Signature-only stand-in for compiling the app template's Java on the desktop.
package android;
public final class Manifest {
    public static final class permission {
        public static final String ACCESS_FINE_LOCATION = "android.permission.ACCESS_FINE_LOCATION";
        public static final String USE_FINGERPRINT = "android.permission.USE_FINGERPRINT";
    }
}
