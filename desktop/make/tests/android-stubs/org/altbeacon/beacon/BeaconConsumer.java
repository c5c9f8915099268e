// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public interface BeaconConsumer { void onBeaconServiceConnect(); }
