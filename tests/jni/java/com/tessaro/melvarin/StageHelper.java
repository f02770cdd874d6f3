// Stand-in for the engine's Java helper class: the device id.
package com.tessaro.melvarin;

public final class StageHelper {
    public static String getDeviceId() {
        Melvarin.calls.add("getDeviceId");
        return "java-device";
    }
}
