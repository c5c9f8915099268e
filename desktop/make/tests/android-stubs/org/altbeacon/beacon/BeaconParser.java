// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public class BeaconParser {
    public static final String EDDYSTONE_URL_LAYOUT = "s:0-1=feaa,m:2-2=10,p:3-3:-41,i:4-20v";
    public BeaconParser setBeaconLayout(String beaconLayout) { throw new RuntimeException("Stub!"); }
}
