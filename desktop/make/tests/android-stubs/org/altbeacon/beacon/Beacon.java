// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public class Beacon {
    public int getServiceUuid() { throw new RuntimeException("Stub!"); }
    public int getBeaconTypeCode() { throw new RuntimeException("Stub!"); }
    public Identifier getId1() { throw new RuntimeException("Stub!"); }
    public Identifier getId2() { throw new RuntimeException("Stub!"); }
    public Identifier getId3() { throw new RuntimeException("Stub!"); }
    public String getBluetoothName() { throw new RuntimeException("Stub!"); }
    public String getBluetoothAddress() { throw new RuntimeException("Stub!"); }
    public double getDistance() { throw new RuntimeException("Stub!"); }
    public int getRssi() { throw new RuntimeException("Stub!"); }
    public int getTxPower() { throw new RuntimeException("Stub!"); }
}
