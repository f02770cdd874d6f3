// Stand-in for the app's activity: the static methods the library calls, each call written down.
package com.tessaro.melvarin;

import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public final class Melvarin {
    /** One line per call from the library: the method name, then its arguments. */
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    /** Makes isGcmEnableJNI throw, as a broken Java side would. */
    public static volatile boolean failGcmQuery = false;

    public static native void nativeSetUserName(String name);
    public static native void nativeOpenMidi(String path);

    public static String getCurrentLanguageEx() {
        calls.add("getCurrentLanguageEx");
        return "zh_TW";
    }

    public static long getSystemTick() {
        calls.add("getSystemTick");
        return 5_000_000_123L;
    }

    public static boolean isNetworkAvailable() {
        calls.add("isNetworkAvailable");
        return false;
    }

    public static void notifyBeforeExitApp() { calls.add("notifyBeforeExitApp"); }

    public static void rateThisApp() { calls.add("rateThisApp"); }

    public static void inputUserNameDialogJNI(String current) { calls.add("inputUserNameDialogJNI " + current); }

    public static void showAdsJNI(boolean show, String publisherId) { calls.add("showAdsJNI " + show + " " + publisherId); }

    public static void uploadSongJNI(String url) { calls.add("uploadSongJNI " + url); }

    public static void openMidiBrowser(boolean web) { calls.add("openMidiBrowser " + web); }

    public static void setGcmEnableJNI(boolean enable) { calls.add("setGcmEnableJNI " + enable); }

    public static boolean isGcmEnableJNI() {
        calls.add("isGcmEnableJNI");
        if (failGcmQuery) throw new IllegalStateException("no push service");
        return false;
    }
}
