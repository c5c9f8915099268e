import com.terrik.corvala.BeaconManagerService;
import com.terrik.corvala.EmailComposerUtils;
import com.terrik.corvala.HapticFeedbackGenerator;
import com.terrik.corvala.PlatformPlugin;
import com.terrik.corvala.QmlApplicationActivity;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

// The template's pure Java logic on the desktop JVM: exits 1 on the first wrong answer.
public class TemplateLogicCheck
{
    private static void check(boolean condition, String what)
    {
        if (!condition) {
            System.out.println("FAILED: " + what);
            System.exit(1);
        }
    }

    public static void main(String[] args)
    {
        // Haptics: eight effects, anything else the plain second-long vibration.
        check(Arrays.equals(HapticFeedbackGenerator.effect(0), new long[] { 100, 50 }), "light");
        check(Arrays.equals(HapticFeedbackGenerator.effect(3), new long[] { 60, 30 }), "tick");
        check(Arrays.equals(HapticFeedbackGenerator.effect(5), new long[] { -1, 0, 100, 0, 100, 0, 100 }), "error");
        check(Arrays.equals(HapticFeedbackGenerator.effect(6), new long[] { -1, 0, 40, 100, 60 }), "warning");
        check(HapticFeedbackGenerator.effect(8) == null && HapticFeedbackGenerator.effect(9) == null, "fallback");

        // Beacon regions.
        String uuid = "2f234454-cf6d-4a0f-adf2-f4911ba9ffa6";
        check(BeaconManagerService.regionIdentifiers("", -1, 7) == null, "minor alone");
        check(BeaconManagerService.regionIdentifiers("", 3, -1) == null, "major alone");
        check(BeaconManagerService.regionIdentifiers(uuid, -1, 7) == null, "uuid and minor");
        check(BeaconManagerService.regionIdentifiers("not-a-uuid", -1, -1) == null, "bad uuid");
        check(BeaconManagerService.regionIdentifiers("", -1, -1).length == 0, "every beacon");
        check(Arrays.equals(BeaconManagerService.regionIdentifiers(uuid, -1, -1), new String[] { uuid }), "uuid");
        check(Arrays.equals(BeaconManagerService.regionIdentifiers(uuid, 1, 2), new String[] { uuid, "1", "2" }),
              "uuid, major and minor");

        // E-mail lists and attachments.
        check(QmlApplicationActivity.splitList("a@x.org, ,b@y.org,").equals(Arrays.asList("a@x.org", "b@y.org")),
              "address list");
        check(QmlApplicationActivity.splitList("").isEmpty() && QmlApplicationActivity.splitList(null).isEmpty(),
              "empty list");
        check(Arrays.equals(EmailComposerUtils.classify("base64:a.txt//SGk="), new String[] { "base64", "a.txt", "SGk=" }),
              "base64");
        check(Arrays.equals(EmailComposerUtils.classify("file:///sdcard/a.pdf"), new String[] { "file", "/sdcard/a.pdf" }),
              "file");
        check(Arrays.equals(EmailComposerUtils.classify("file://img/b.png"), new String[] { "asset", "img/b.png" }),
              "asset");
        check(Arrays.equals(EmailComposerUtils.classify("res://drawable/icon.png"),
                            new String[] { "res", "drawable/icon.png" }), "resource");
        check(EmailComposerUtils.classify("content://x/y")[0].equals("uri"), "uri");

        // Notification ids: a taken id moves on to the next free one, past the largest int to 0.
        List<Integer> scheduled = new ArrayList<Integer>(Arrays.asList(5, 6, Integer.MAX_VALUE));
        check(QmlApplicationActivity.nextFreeId(4, scheduled) == 4, "free id");
        check(QmlApplicationActivity.nextFreeId(5, scheduled) == 7, "taken ids");
        check(QmlApplicationActivity.nextFreeId(Integer.MAX_VALUE, scheduled) == 0, "wrap");

        // Cache copies keep only the display name's last segment.
        check(PlatformPlugin.cacheFileName("../../files/secret.db").equals("secret.db"), "parent segments");
        check(PlatformPlugin.cacheFileName("").equals("File"), "empty name");
        check(PlatformPlugin.cacheFileName("..").equals("File"), "dot dot");
        check(PlatformPlugin.cacheFileName("a/.").equals("File"), "dot");
        check(PlatformPlugin.cacheFileName(null).equals("File"), "no name");
        System.out.println("OK");
    }
}
