// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.bluetooth;
public final class BluetoothAdapter {
    public static BluetoothAdapter getDefaultAdapter() { throw new RuntimeException("Stub!"); }
}
