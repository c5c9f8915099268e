// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content;
public interface SharedPreferences {
    boolean contains(String key);
    String getString(String key, String defValue);
    Editor edit();
    interface Editor {
        Editor putString(String key, String value);
        Editor remove(String key);
        void apply();
    }
}
