// Signature-only stand-in for compiling the app template's Java on the desktop.
package android;
public final class R {
    public static final class style { public static final int Theme_Material_Light_Dialog = 0x01030130; }
    public static final class drawable { public static final int ic_menu_close_clear_cancel = 0x01080038; }
}
