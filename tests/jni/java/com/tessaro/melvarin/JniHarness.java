// Loads the game library into this VM, calls its native exports and checks its calls back into Java.
package com.tessaro.melvarin;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.stream.Stream;

public final class JniHarness {
    /** Runs the bridge's platform calls in the library, on a fresh native thread when asked; answers what they got. */
    static native String runBridgeCalls(boolean onNewThread);
    /** Makes a recorder the library's command target. */
    static native void recordCommands();
    /** The commands the recorder got, one "command param" line each. */
    static native String recordedCommands();

    private static int failures = 0;

    private static void expect(boolean ok, String what) {
        System.out.println((ok ? "ok   " : "FAIL ") + what);
        if (!ok) failures++;
    }

    private static void expectCalls(List<String> expected, String what) {
        List<String> got = List.copyOf(Melvarin.calls);
        expect(got.equals(expected), what + (got.equals(expected) ? "" : ": got " + got));
        Melvarin.calls.clear();
    }

    private static void removeTree(Path dir) throws IOException {
        if (!Files.exists(dir)) return;
        try (Stream<Path> paths = Files.walk(dir)) {
            for (Path p : paths.sorted(Comparator.reverseOrder()).toArray(Path[]::new)) Files.delete(p);
        }
    }

    // Arguments: libmelvarin.so, the probe library, the library's data directory ($XDG_DATA_HOME).
    public static void main(String[] args) throws Exception {
        Path data = Paths.get(args[2]);
        removeTree(data);
        String name = "Ann \uD83C\uDFB9";  // a character outside the 16-bit range

        System.load(args[0]);  // runs JNI_OnLoad
        Melvarin.nativeSetUserName(name);
        expect(Melvarin.calls.contains("getCurrentLanguageEx"), "the new context asked Java for the language");
        Path settings = data.resolve("melvarin/game2.lib");
        String stored = Files.exists(settings) ? Files.readString(settings, StandardCharsets.UTF_8) : "";
        expect(stored.contains(name), "the name from Java is stored in the settings as UTF-8");
        Melvarin.calls.clear();

        Melvarin.nativeSetUserName(null);
        Melvarin.nativeOpenMidi(null);
        Melvarin.nativeOpenMidi("");
        Melvarin.nativeOpenMidi(data.resolve("dropped.mid").toString());
        expectCalls(List.of(), "null and missing files open nothing and call nothing");

        System.load(args[1]);
        expect(runBridgeCalls(false).equals("language=2 tick=5000000123 network=0 device=java-device gcm=0"),
               "answers from Java reach the program");
        List<String> actions = Arrays.asList("getCurrentLanguageEx", "getSystemTick", "isNetworkAvailable",
            "getDeviceId", "isGcmEnableJNI", "inputUserNameDialogJNI " + name, "showAdsJNI true pub0123456789",
            "uploadSongJNI http://example.invalid/up", "openMidiBrowser false", "setGcmEnableJNI true",
            "notifyBeforeExitApp", "rateThisApp");
        expectCalls(actions, "each platform call reaches its Java method with its arguments");

        recordCommands();
        Melvarin.nativeSetUserName("Bo");
        expect(recordedCommands().equals("62 0\n"), "a name from Java tells the current scene (62, 0)");
        Melvarin.calls.clear();

        Melvarin.failGcmQuery = true;
        expect(runBridgeCalls(true).endsWith("gcm=1"), "a throwing method answers the fallback, from a native thread");
        expectCalls(actions, "a native thread reaches the same methods");

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
    }
}
