// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public interface MonitorNotifier {
    void didEnterRegion(Region region);
    void didExitRegion(Region region);
    void didDetermineStateForRegion(int state, Region region);
}
