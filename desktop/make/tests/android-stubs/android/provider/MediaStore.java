// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.provider;
public final class MediaStore {
    public static final class Images { public static final class Media { public static final android.net.Uri EXTERNAL_CONTENT_URI = null; } }
    public static final class Video { public static final class Media { public static final android.net.Uri EXTERNAL_CONTENT_URI = null; } }
    public static final class Audio { public static final class Media { public static final android.net.Uri EXTERNAL_CONTENT_URI = null; } }
}
