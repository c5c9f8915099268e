package com.terrik.corvala;

@androidBiometricAuthenticationStartTag@
import android.app.DialogFragment;
import android.content.Context;
import android.hardware.fingerprint.FingerprintManager;
import android.os.Bundle;
import android.view.LayoutInflater;
import android.view.View;
import android.view.ViewGroup;
import android.widget.Button;
import android.widget.ImageView;
import android.widget.TextView;

import @androidPackageName@.R;

// The fingerprint dialog: 0 authenticated, 1 cancelled, 3 error.
public class FingerprintAuthenticationDialogFragment extends DialogFragment implements FingerprintUiHelper.Callback
{
    private static final long SUCCESS_DELAY_MILLIS = 1300;
    private static final long ERROR_TIMEOUT_MILLIS = 1600;
    private static long m_instance;

    static {
        try {
            System.loadLibrary("qml_Terrik_Corvala_Authentication_libCorvalaAuthenticationPlugin");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("Failed to load libCorvalaAuthenticationPlugin.so");
        }
    }

    public static native void authenticationCompleteInvoked(int result, long instance);

    private FingerprintManager.CryptoObject m_cryptoObject;
    private FingerprintUiHelper m_helper;
    private ImageView m_icon;
    private TextView m_status;
    private String m_hint = "";
    private String m_fail = "";
    private String m_success = "";

    public static void setInstance(long instance)
    {
        m_instance = instance;
    }

    public void setCryptoObject(FingerprintManager.CryptoObject cryptoObject)
    {
        m_cryptoObject = cryptoObject;
    }

    @Override
    public void onCreate(Bundle savedInstanceState)
    {
        super.onCreate(savedInstanceState);
        setRetainInstance(true);
        setStyle(DialogFragment.STYLE_NO_TITLE, android.R.style.Theme_Material_Light_Dialog);
    }

    @Override
    public View onCreateView(LayoutInflater inflater, ViewGroup container, Bundle savedInstanceState)
    {
        getDialog().setCanceledOnTouchOutside(false);
        View view = inflater.inflate(R.layout.fingerprint_dialog_container, container, false);
        Bundle texts = getArguments();
        m_hint = texts.getString("Hint");
        m_fail = texts.getString("Fail");
        m_success = texts.getString("Success");
        ((TextView) view.findViewById(R.id.fingerprint_title)).setText(texts.getString("SignIn"));
        ((TextView) view.findViewById(R.id.fingerprint_description)).setText(texts.getString("Message"));
        m_status = (TextView) view.findViewById(R.id.fingerprint_status);
        m_status.setText(m_hint);
        m_icon = (ImageView) view.findViewById(R.id.fingerprint_icon);
        Button cancel = (Button) view.findViewById(R.id.cancel_button);
        cancel.setText(texts.getString("Cancel"));
        cancel.setOnClickListener(new View.OnClickListener() {
            @Override
            public void onClick(View v)
            {
                dismiss();
                authenticationCompleteInvoked(1, m_instance);
            }
        });
        m_helper = new FingerprintUiHelper(
            (FingerprintManager) getActivity().getSystemService(Context.FINGERPRINT_SERVICE), this);
        return view;
    }

    @Override
    public void onResume()
    {
        super.onResume();
        m_helper.startListening(m_cryptoObject);
    }

    @Override
    public void onPause()
    {
        super.onPause();
        m_helper.stopListening();
    }

    private void showStatus(CharSequence text, int color, int icon)
    {
        m_icon.setImageResource(icon);
        m_status.setText(text);
        m_status.setTextColor(m_status.getResources().getColor(color, null));
    }

    private final Runnable m_resetStatus = new Runnable() {
        @Override
        public void run()
        {
            showStatus(m_hint, R.color.hint_color, R.drawable.ic_fp_40px);
        }
    };

    private void showTransient(CharSequence text)
    {
        showStatus(text, R.color.warning_color, R.drawable.ic_fingerprint_error);
        m_status.removeCallbacks(m_resetStatus);
        m_status.postDelayed(m_resetStatus, ERROR_TIMEOUT_MILLIS);
    }

    @Override
    public void onAuthenticated()
    {
        m_status.removeCallbacks(m_resetStatus);
        showStatus(m_success, R.color.success_color, R.drawable.ic_fingerprint_success);
        m_icon.postDelayed(new Runnable() {
            @Override
            public void run()
            {
                dismiss();
                authenticationCompleteInvoked(0, m_instance);
            }
        }, SUCCESS_DELAY_MILLIS);
    }

    @Override
    public void onFailed()
    {
        showTransient(m_fail);
    }

    @Override
    public void onHelp(CharSequence message)
    {
        showTransient(message);
    }

    @Override
    public void onError(CharSequence message)
    {
        showTransient(message);
        m_icon.postDelayed(new Runnable() {
            @Override
            public void run()
            {
                authenticationCompleteInvoked(3, m_instance);
            }
        }, ERROR_TIMEOUT_MILLIS);
    }
}
@androidBiometricAuthenticationEndTag@
