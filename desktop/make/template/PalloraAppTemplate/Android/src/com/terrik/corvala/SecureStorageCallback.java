package com.terrik.corvala;

import android.content.Context;
import android.content.SharedPreferences;
import android.util.Base64;

import java.nio.charset.StandardCharsets;
import java.security.KeyFactory;
import java.security.KeyPair;
import java.security.KeyPairGenerator;
import java.security.PrivateKey;
import java.security.PublicKey;
import java.security.spec.PKCS8EncodedKeySpec;
import java.security.spec.X509EncodedKeySpec;

import javax.crypto.Cipher;

// Secure storage: each value RSA-encrypted in the app's private preferences under its alias. The key
// pair stays where earlier builds put it, so their values remain readable.
public class SecureStorageCallback
{
    private static final String TRANSFORMATION = "RSA/ECB/OAEPWithSHA1AndMGF1Padding";

    static {
        try {
            System.loadLibrary("qml_Terrik_Corvala_SecureStorage_libCorvalaSecureStoragePlugin");
        } catch (UnsatisfiedLinkError e) {
            System.err.println("Failed to load libCorvalaSecureStoragePlugin.so");
        }
    }

    public static native void errorHandler(int identifier, long instance, String message);

    private static SharedPreferences preferences(Context context, String name)
    {
        return context.getSharedPreferences(name, Context.MODE_PRIVATE);
    }

    private static void ensureKeyPair(Context context) throws Exception
    {
        if (preferences(context, "public-key").contains("public-key"))
            return;
        KeyPairGenerator generator = KeyPairGenerator.getInstance("RSA");
        generator.initialize(2048);
        KeyPair pair = generator.generateKeyPair();
        preferences(context, "public-key").edit()
            .putString("public-key", Base64.encodeToString(pair.getPublic().getEncoded(), Base64.DEFAULT)).apply();
        preferences(context, "private-key").edit()
            .putString("private-key", Base64.encodeToString(pair.getPrivate().getEncoded(), Base64.DEFAULT)).apply();
    }

    public static boolean storeInKeyChain(String key, String value, Context context, long instance)
    {
        try {
            if (key == null || key.isEmpty())
                throw new IllegalArgumentException("Key cannot be null or empty to encrypt data.");
            if (value == null || value.isEmpty()) {
                preferences(context, key).edit().remove(key).apply();
                return true;
            }
            ensureKeyPair(context);
            byte[] encoded = Base64.decode(preferences(context, "public-key").getString("public-key", ""), Base64.DEFAULT);
            PublicKey publicKey = KeyFactory.getInstance("RSA").generatePublic(new X509EncodedKeySpec(encoded));
            Cipher cipher = Cipher.getInstance(TRANSFORMATION);
            cipher.init(Cipher.ENCRYPT_MODE, publicKey);
            byte[] secret = cipher.doFinal(value.getBytes(StandardCharsets.UTF_8));
            preferences(context, key).edit().putString(key, Base64.encodeToString(secret, Base64.DEFAULT)).apply();
            return true;
        } catch (Exception e) {
            System.err.println("Exception in storeInKeyChain");
            errorHandler(1, instance, e.getMessage());
            return false;
        }
    }

    public static String retrieveFromKeyChain(String key, Context context, long instance)
    {
        try {
            if (key == null || key.isEmpty())
                throw new IllegalArgumentException("Key cannot be null or empty to decrypt data.");
            String stored = preferences(context, key).getString(key, "");
            if (stored == null || stored.isEmpty())
                throw new IllegalStateException("Key not found");
            byte[] encoded = Base64.decode(preferences(context, "private-key").getString("private-key", ""), Base64.DEFAULT);
            PrivateKey privateKey = KeyFactory.getInstance("RSA").generatePrivate(new PKCS8EncodedKeySpec(encoded));
            Cipher cipher = Cipher.getInstance(TRANSFORMATION);
            cipher.init(Cipher.DECRYPT_MODE, privateKey);
            return new String(cipher.doFinal(Base64.decode(stored, Base64.DEFAULT)), StandardCharsets.UTF_8);
        } catch (Exception e) {
            System.err.println("Exception in retrieveFromKeyChain");
            errorHandler(1, instance, e.getMessage());
            return null;
        }
    }
}
