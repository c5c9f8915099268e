// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content.pm;
public abstract class PackageManager {
    public static final int PERMISSION_GRANTED = 0;
    public static final int GET_ACTIVITIES = 1;
    public static final String FEATURE_BLUETOOTH_LE = "android.hardware.bluetooth_le";
    public abstract PackageInfo getPackageInfo(String packageName, int flags) throws NameNotFoundException;
    public abstract android.content.Intent getLaunchIntentForPackage(String packageName);
    public abstract boolean hasSystemFeature(String name);
    public static class NameNotFoundException extends Exception { }
}
