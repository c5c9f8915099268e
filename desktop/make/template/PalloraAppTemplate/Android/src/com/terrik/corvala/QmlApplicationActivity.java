package com.terrik.corvala;

import android.app.AlarmManager;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.content.res.Configuration;
import android.hardware.fingerprint.FingerprintManager;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Vibrator;
import android.security.keystore.KeyGenParameterSpec;
import android.security.keystore.KeyProperties;
import android.text.Html;
import android.view.View;
import android.view.WindowManager;
import android.content.pm.ActivityInfo;
import android.bluetooth.BluetoothAdapter;

@androidGooglePlayServicesSecurityProviderStartTag@
import com.google.android.gms.security.ProviderInstaller;
@androidGooglePlayServicesSecurityProviderEndTag@

import java.security.KeyStore;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

import javax.crypto.Cipher;
import javax.crypto.KeyGenerator;
import javax.crypto.SecretKey;

// The app's activity. The framework and device-service modules call its statics by name through JNI;
// features the app does not use are commented out by the build tool.
public class QmlApplicationActivity extends org.qtproject.qt5.android.bindings.QtActivity
{
    private static QmlApplicationActivity m_instance;
    private static Uri m_startUri = Uri.EMPTY;

    @androidVibrationStartTag@
    private static Vibrator m_vibrator;
    @androidVibrationEndTag@

    @androidLocalNotificationStartTag@
    private static final List<Integer> m_notificationIds = Collections.synchronizedList(new ArrayList<Integer>());
    @androidLocalNotificationEndTag@

    @androidBiometricAuthenticationStartTag@
    private static KeyStore m_keyStore;
    private static Cipher m_cipher;
    private static FingerprintManager m_fingerprintManager;
    private static final String KEY_NAME = "QmlApplicationActivity";
    private static final String DIALOG_FRAGMENT_TAG = "myFragment";
    @androidBiometricAuthenticationEndTag@

    public static native void consoleLog(String text);
    public static native void openUrl(String url);

    public QmlApplicationActivity()
    {
        m_instance = this;
    }

    public static QmlApplicationActivity instance()
    {
        return m_instance;
    }

    @Override
    public void onCreate(Bundle savedInstanceState)
    {
        super.onCreate(savedInstanceState);

        @androidGooglePlayServicesSecurityProviderStartTag@
        ProviderInstaller.installIfNeededAsync(this, new ProviderInstaller.ProviderInstallListener() {
            @Override
            public void onProviderInstalled()
            {
                consoleLog("Provider installed");
            }

            @Override
            public void onProviderInstallFailed(int errorCode, Intent recoveryIntent)
            {
                consoleLog("Provider install failed");
            }
        });
        @androidGooglePlayServicesSecurityProviderEndTag@

        @androidBiometricAuthenticationStartTag@
        if (Build.VERSION.SDK_INT >= 23)
            m_fingerprintManager = (FingerprintManager) getSystemService(Context.FINGERPRINT_SERVICE);
        @androidBiometricAuthenticationEndTag@

        @androidVibrationCommentTag@m_vibrator = (Vibrator) getSystemService(Context.VIBRATOR_SERVICE);

        consoleLog("onCreate");
        Uri data = getIntent().getData();
        if (data != null)
            m_startUri = data;

        boolean tablet = (getResources().getConfiguration().screenLayout & Configuration.SCREENLAYOUT_SIZE_MASK)
            >= Configuration.SCREENLAYOUT_SIZE_XLARGE;
        if (tablet) {
            consoleLog("Tablet");
            if (!@androidTabletBothOrientations@) {
                @androidTabletPortrait@setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_SENSOR_PORTRAIT);
                @androidTabletLandscape@setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_SENSOR_LANDSCAPE);
            }
        } else {
            consoleLog("Phone");
            if (!@androidPhoneBothOrientations@) {
                @androidPhonePortrait@setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_SENSOR_PORTRAIT);
                @androidPhoneLandscape@setRequestedOrientation(ActivityInfo.SCREEN_ORIENTATION_SENSOR_LANDSCAPE);
            }
        }

        @androidBeaconStartTag@
        startService(new Intent(this, BeaconManagerService.class));
        @androidBeaconEndTag@
    }

    @Override
    public void onResume()
    {
        super.onResume();
        stopForegroundLocation();
        boolean tablet = (getResources().getConfiguration().screenLayout & Configuration.SCREENLAYOUT_SIZE_MASK)
            >= Configuration.SCREENLAYOUT_SIZE_XLARGE;
        if (tablet) {
            @androidTabletHideStatusBar@hideStatusBar();
        } else {
            @androidPhoneHideStatusBar@hideStatusBar();
        }
    }

    @Override
    public void onStop()
    {
        super.onStop();
        @androidBackgroundLocationStartTag@
        if (checkSelfPermission(android.Manifest.permission.ACCESS_FINE_LOCATION) == PackageManager.PERMISSION_GRANTED) {
            Intent intent = new Intent(this, ForegroundService.class);
            intent.setAction(Constants.ACTION_START_FOREGROUND);
            if (Build.VERSION.SDK_INT < 26) {
                consoleLog("onPause: below API 26");
                startService(intent);
            } else {
                consoleLog("onPause: API 26+");
                startForegroundService(intent);
            }
        }
        @androidBackgroundLocationEndTag@
    }

    @Override
    public void onDestroy()
    {
        stopForegroundLocation();
        super.onDestroy();
    }

    @Override
    public void onNewIntent(Intent intent)
    {
        super.onNewIntent(intent);
        consoleLog("onNewIntent");
        Uri data = intent.getData();
        if (data != null)
            openUrl(data.toString());
    }

    private void stopForegroundLocation()
    {
        @androidBackgroundLocationStartTag@
        if (checkSelfPermission(android.Manifest.permission.ACCESS_FINE_LOCATION) == PackageManager.PERMISSION_GRANTED
            && ForegroundService.isRunning()) {
            Intent intent = new Intent(this, ForegroundService.class);
            intent.setAction(Constants.ACTION_STOP_FOREGROUND);
            if (Build.VERSION.SDK_INT < 26)
                startService(intent);
            else
                startForegroundService(intent);
        }
        @androidBackgroundLocationEndTag@
    }

    private void hideStatusBar()
    {
        if (Build.VERSION.SDK_INT < 16)
            getWindow().setFlags(WindowManager.LayoutParams.FLAG_FULLSCREEN, WindowManager.LayoutParams.FLAG_FULLSCREEN);
        else
            getWindow().getDecorView().setSystemUiVisibility(View.SYSTEM_UI_FLAG_FULLSCREEN);
    }

    public static void getUri()
    {
        consoleLog("getUri: " + m_startUri);
        if (m_startUri != null && !Uri.EMPTY.equals(m_startUri)) {
            openUrl(m_startUri.toString());
            m_startUri = Uri.EMPTY;
        }
    }

    public static void share(String data, String messageUi)
    {
        Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("text/plain");
        send.putExtra(Intent.EXTRA_TEXT, data);
        m_instance.startActivity(Intent.createChooser(send, messageUi));
    }

    public static boolean isAppInstalled(String uri)
    {
        try {
            m_instance.getPackageManager().getPackageInfo(uri, PackageManager.GET_ACTIVITIES);
            return true;
        } catch (PackageManager.NameNotFoundException e) {
            return false;
        }
    }

    public static boolean setValue(String alias, String data, long instance)
    {
        return SecureStorageCallback.storeInKeyChain(alias, data, m_instance, instance);
    }

    public static String value(String alias, long instance)
    {
        return SecureStorageCallback.retrieveFromKeyChain(alias, m_instance, instance);
    }

    @androidVibrationStartTag@
    public static void vibrate()
    {
        if (m_vibrator != null)
            m_vibrator.vibrate(1000);
    }

    public static boolean hasVibration()
    {
        return m_vibrator != null && m_vibrator.hasVibrator();
    }
    @androidVibrationEndTag@

    // The first id from `id` on that is not scheduled yet: two notifications in one second stay apart.
    public static int nextFreeId(int id, List<Integer> scheduled)
    {
        int candidate = id;
        synchronized (scheduled) {
            while (scheduled.contains(candidate))
                candidate = candidate == Integer.MAX_VALUE ? 0 : candidate + 1;
        }
        return candidate;
    }

    // The entries of a comma-separated list, blanks trimmed, empty ones left out.
    public static List<String> splitList(String list)
    {
        List<String> entries = new ArrayList<String>();
        if (list == null)
            return entries;
        for (String entry : list.split(",")) {
            String trimmed = entry.trim();
            if (!trimmed.isEmpty())
                entries.add(trimmed);
        }
        return entries;
    }

    @androidLocalNotificationStartTag@
    public static int schedule(String title, String message, int timeinMilliSeconds, long instance)
    {
        int id = (int) ((System.currentTimeMillis() / 1000) % Integer.MAX_VALUE);
        return scheduleLater(timeinMilliSeconds, title, message, nextFreeId(id, m_notificationIds), instance);
    }

    public static int scheduleLater(int milliSeconds, String title, String message, int identifier, long instance)
    {
        m_notificationIds.add(identifier);
        Intent intent = new Intent(m_instance, NotificationReceiver.class);
        intent.putExtra("message", message);
        intent.putExtra("title", title);
        intent.putExtra("id", identifier);
        intent.putExtra("notification_instance", instance);
        PendingIntent pending = PendingIntent.getBroadcast(m_instance, identifier, intent, PendingIntent.FLAG_ONE_SHOT);
        AlarmManager alarms = (AlarmManager) m_instance.getSystemService(Context.ALARM_SERVICE);
        alarms.set(AlarmManager.RTC_WAKEUP, System.currentTimeMillis() + milliSeconds, pending);
        return identifier;
    }

    public static boolean clear(int id)
    {
        if (!m_notificationIds.contains(id))
            return false;
        cancelAlarm(id);
        m_notificationIds.remove(Integer.valueOf(id));
        return true;
    }

    public static void clearAll()
    {
        synchronized (m_notificationIds) {
            for (Integer id : m_notificationIds)
                cancelAlarm(id);
            m_notificationIds.clear();
        }
        NotificationManager manager = (NotificationManager) m_instance.getSystemService(Context.NOTIFICATION_SERVICE);
        manager.cancelAll();
    }

    private static void cancelAlarm(int id)
    {
        Intent intent = new Intent(m_instance, NotificationReceiver.class);
        PendingIntent pending = PendingIntent.getBroadcast(m_instance, id, intent, PendingIntent.FLAG_ONE_SHOT);
        AlarmManager alarms = (AlarmManager) m_instance.getSystemService(Context.ALARM_SERVICE);
        alarms.cancel(pending);
    }

    public static boolean supported()
    {
        if (Build.VERSION.SDK_INT < 24)
            return true;
        NotificationManager manager = (NotificationManager) m_instance.getSystemService(Context.NOTIFICATION_SERVICE);
        return manager.areNotificationsEnabled();
    }
    @androidLocalNotificationEndTag@

    @androidBiometricAuthenticationStartTag@
    public static void authenticate(String Ui_SignIn, String Ui_Cancel, String Ui_Message, String Ui_Hint,
                                    String Ui_Fail, String Ui_Success, long instance)
    {
        if (Build.VERSION.SDK_INT < 23)
            return;
        try {
            m_keyStore = KeyStore.getInstance("AndroidKeyStore");
            KeyGenerator generator = KeyGenerator.getInstance(KeyProperties.KEY_ALGORITHM_AES, "AndroidKeyStore");
            m_keyStore.load(null);
            generator.init(new KeyGenParameterSpec.Builder(KEY_NAME,
                                                           KeyProperties.PURPOSE_ENCRYPT | KeyProperties.PURPOSE_DECRYPT)
                               .setBlockModes(KeyProperties.BLOCK_MODE_CBC)
                               .setUserAuthenticationRequired(true)
                               .setEncryptionPaddings(KeyProperties.ENCRYPTION_PADDING_PKCS7)
                               .build());
            generator.generateKey();
            m_cipher = Cipher.getInstance(KeyProperties.KEY_ALGORITHM_AES + "/" + KeyProperties.BLOCK_MODE_CBC + "/"
                                          + KeyProperties.ENCRYPTION_PADDING_PKCS7);
            m_keyStore.load(null);
            SecretKey key = (SecretKey) m_keyStore.getKey(KEY_NAME, null);
            m_cipher.init(Cipher.ENCRYPT_MODE, key);
        } catch (Exception e) {
            e.printStackTrace();
            return;
        }
        FingerprintAuthenticationDialogFragment fragment = new FingerprintAuthenticationDialogFragment();
        Bundle texts = new Bundle();
        texts.putString("SignIn", Ui_SignIn);
        texts.putString("Cancel", Ui_Cancel);
        texts.putString("Message", Ui_Message);
        texts.putString("Hint", Ui_Hint);
        texts.putString("Fail", Ui_Fail);
        texts.putString("Success", Ui_Success);
        fragment.setArguments(texts);
        FingerprintAuthenticationDialogFragment.setInstance(instance);
        fragment.setCryptoObject(new FingerprintManager.CryptoObject(m_cipher));
        fragment.show(m_instance.getFragmentManager(), DIALOG_FRAGMENT_TAG);
    }

    public static boolean fingerprintActivated()
    {
        if (Build.VERSION.SDK_INT < 23 || m_fingerprintManager == null)
            return false;
        return m_fingerprintManager.hasEnrolledFingerprints()
            && m_instance.checkSelfPermission(android.Manifest.permission.USE_FINGERPRINT) == PackageManager.PERMISSION_GRANTED;
    }

    public static int getErrorMessage()
    {
        if (m_fingerprintManager == null || !m_fingerprintManager.isHardwareDetected())
            return 1;
        if (!m_fingerprintManager.hasEnrolledFingerprints())
            return 2;
        if (m_instance.checkSelfPermission(android.Manifest.permission.USE_FINGERPRINT) != PackageManager.PERMISSION_GRANTED)
            return 3;
        return 0;
    }

    public static boolean fingerprintSupported()
    {
        return Build.VERSION.SDK_INT >= 23 && m_fingerprintManager != null && m_fingerprintManager.isHardwareDetected();
    }
    @androidBiometricAuthenticationEndTag@

    @androidInterAppCommunicationStartTag@
    public static void show(String to, String cc, String bcc, String subject, String body, String attachments,
                            boolean html)
    {
        Intent intent = new Intent(Intent.ACTION_SEND_MULTIPLE);
        List<String> recipients = splitList(to);
        List<String> copies = splitList(cc);
        List<String> blindCopies = splitList(bcc);
        if (!recipients.isEmpty())
            intent.putExtra(Intent.EXTRA_EMAIL, recipients.toArray(new String[0]));
        if (!copies.isEmpty())
            intent.putExtra(Intent.EXTRA_CC, copies.toArray(new String[0]));
        if (!blindCopies.isEmpty())
            intent.putExtra(Intent.EXTRA_BCC, blindCopies.toArray(new String[0]));
        intent.putExtra(Intent.EXTRA_SUBJECT, subject);
        if (html) {
            consoleLog("html");
            intent.setType("text/html");
            if (Build.VERSION.SDK_INT >= 24)
                intent.putExtra(Intent.EXTRA_TEXT, Html.fromHtml(body, Html.FROM_HTML_MODE_LEGACY));
            else
                intent.putExtra(Intent.EXTRA_TEXT, Html.fromHtml(body));
        } else {
            consoleLog("text");
            intent.setType("plain/text");
            intent.putExtra(Intent.EXTRA_TEXT, body);
        }

        // Every attachment that resolves goes with the message.
        ArrayList<Uri> uris = new ArrayList<Uri>();
        for (String path : splitList(attachments)) {
            Uri uri = Build.VERSION.SDK_INT < 24 ? Uri.fromFile(new java.io.File(path))
                                                 : EmailComposerUtils.parse("file://" + path);
            if (uri != null && !Uri.EMPTY.equals(uri))
                uris.add(uri);
        }
        if (!uris.isEmpty()) {
            if (Build.VERSION.SDK_INT >= 24) {
                intent.setType("message/rfc822");
                intent.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            }
            intent.putParcelableArrayListExtra(Intent.EXTRA_STREAM, uris);
        }
        m_instance.startActivity(intent);
    }
    @androidInterAppCommunicationEndTag@

    @androidBeaconStartTag@
    public static boolean beaconSupported()
    {
        return BeaconManagerService.verifyBluetoothAndPermission() == 0;
    }
    @androidBeaconEndTag@
}
