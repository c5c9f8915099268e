package com.terrik.corvala;

@androidBiometricAuthenticationStartTag@
import android.hardware.fingerprint.FingerprintManager;
import android.os.CancellationSignal;

// Listens for a fingerprint while the dialog is up and reports through its Callback.
public class FingerprintUiHelper extends FingerprintManager.AuthenticationCallback
{
    public interface Callback
    {
        void onAuthenticated();
        void onError(CharSequence message);
        void onFailed();
        void onHelp(CharSequence message);
    }

    private final FingerprintManager m_fingerprintManager;
    private final Callback m_callback;
    private CancellationSignal m_cancellationSignal;
    private boolean m_selfCancelled;

    public FingerprintUiHelper(FingerprintManager fingerprintManager, Callback callback)
    {
        m_fingerprintManager = fingerprintManager;
        m_callback = callback;
    }

    public boolean isFingerprintAuthAvailable()
    {
        return m_fingerprintManager.isHardwareDetected() && m_fingerprintManager.hasEnrolledFingerprints();
    }

    public void startListening(FingerprintManager.CryptoObject cryptoObject)
    {
        if (!isFingerprintAuthAvailable())
            return;
        m_cancellationSignal = new CancellationSignal();
        m_selfCancelled = false;
        m_fingerprintManager.authenticate(cryptoObject, m_cancellationSignal, 0, this, null);
    }

    public void stopListening()
    {
        if (m_cancellationSignal != null) {
            m_selfCancelled = true;
            m_cancellationSignal.cancel();
            m_cancellationSignal = null;
        }
    }

    @Override
    public void onAuthenticationError(int errorCode, CharSequence errString)
    {
        if (!m_selfCancelled)
            m_callback.onError(errString);
    }

    @Override
    public void onAuthenticationHelp(int helpCode, CharSequence helpString)
    {
        m_callback.onHelp(helpString);
    }

    @Override
    public void onAuthenticationFailed()
    {
        m_callback.onFailed();
    }

    @Override
    public void onAuthenticationSucceeded(FingerprintManager.AuthenticationResult result)
    {
        m_callback.onAuthenticated();
    }
}
@androidBiometricAuthenticationEndTag@
