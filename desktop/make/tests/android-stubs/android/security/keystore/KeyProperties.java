// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.security.keystore;
public abstract class KeyProperties {
    public static final int PURPOSE_ENCRYPT = 1;
    public static final int PURPOSE_DECRYPT = 2;
    public static final String KEY_ALGORITHM_AES = "AES";
    public static final String BLOCK_MODE_CBC = "CBC";
    public static final String ENCRYPTION_PADDING_PKCS7 = "PKCS7Padding";
}
