// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public class BeaconManager {
    public static BeaconManager getInstanceForApplication(android.content.Context context) { throw new RuntimeException("Stub!"); }
    public static void setDebug(boolean debug) { throw new RuntimeException("Stub!"); }
    public java.util.List<BeaconParser> getBeaconParsers() { throw new RuntimeException("Stub!"); }
    public void bind(BeaconConsumer consumer) { throw new RuntimeException("Stub!"); }
    public void unbind(BeaconConsumer consumer) { throw new RuntimeException("Stub!"); }
    public void setForegroundBetweenScanPeriod(long p) { throw new RuntimeException("Stub!"); }
    public void startMonitoringBeaconsInRegion(Region region) throws android.os.RemoteException { throw new RuntimeException("Stub!"); }
    public void stopMonitoringBeaconsInRegion(Region region) throws android.os.RemoteException { throw new RuntimeException("Stub!"); }
    public void startRangingBeaconsInRegion(Region region) throws android.os.RemoteException { throw new RuntimeException("Stub!"); }
    public void stopRangingBeaconsInRegion(Region region) throws android.os.RemoteException { throw new RuntimeException("Stub!"); }
    public void addMonitorNotifier(MonitorNotifier notifier) { throw new RuntimeException("Stub!"); }
    public void addRangeNotifier(RangeNotifier notifier) { throw new RuntimeException("Stub!"); }
}
