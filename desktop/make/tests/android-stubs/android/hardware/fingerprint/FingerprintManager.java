// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.hardware.fingerprint;
public class FingerprintManager {
    public boolean isHardwareDetected() { throw new RuntimeException("Stub!"); }
    public boolean hasEnrolledFingerprints() { throw new RuntimeException("Stub!"); }
    public void authenticate(CryptoObject crypto, android.os.CancellationSignal cancel, int flags, AuthenticationCallback callback, android.os.Handler handler) { throw new RuntimeException("Stub!"); }
    public static final class CryptoObject {
        public CryptoObject(javax.crypto.Cipher cipher) { throw new RuntimeException("Stub!"); }
    }
    public static class AuthenticationResult { }
    public static abstract class AuthenticationCallback {
        public void onAuthenticationError(int errorCode, CharSequence errString) { }
        public void onAuthenticationHelp(int helpCode, CharSequence helpString) { }
        public void onAuthenticationSucceeded(AuthenticationResult result) { }
        public void onAuthenticationFailed() { }
    }
}
