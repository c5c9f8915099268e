// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public class Identifier {
    public static Identifier parse(String stringValue) { throw new RuntimeException("Stub!"); }
    public static Identifier fromInt(int intValue) { throw new RuntimeException("Stub!"); }
}
