// Signature-only stand-in for compiling the app template's Java on the desktop.
package org.altbeacon.beacon;
public class Region {
    public Region(String uniqueId, Identifier id1, Identifier id2, Identifier id3) { throw new RuntimeException("Stub!"); }
    public String getUniqueId() { throw new RuntimeException("Stub!"); }
    public Identifier getId1() { throw new RuntimeException("Stub!"); }
    public Identifier getId2() { throw new RuntimeException("Stub!"); }
    public Identifier getId3() { throw new RuntimeException("Stub!"); }
}
