// Signature-only stand-in for compiling the app template's Java on the desktop.
package android.content;
public abstract class BroadcastReceiver {
    public abstract void onReceive(Context context, Intent intent);
}
