// The program's doorway to its host (language, clock, device, dialogs) and text utilities for requests.
#pragma once

#include <cstdint>
#include <string>

namespace myextapis {

// Static calls only: each platform call goes to the shared activity::Activity.
class MyExtAPIs {
public:
    MyExtAPIs() = delete;

    // --- platform questions ------------------------------------------------
    // 0 English, 1 simplified Chinese, 2 traditional Chinese, from the host's locale text.
    static int getCurrentLanguage();
    // The host's clock in milliseconds.
    static int64_t getSystemTick();
    // Whether the device has a network connection.
    static bool isNetworkAvailable();
    // The device id from the host; "melvarin" when it has none.
    static std::string getDeviceId();
    // Same as getDeviceId.
    static std::string getLocalDeviceId();
    // Whether push notifications are on.
    static bool isGcmEnable();

    // --- platform actions ----------------------------------------------------
    // The next back-key press ends the app.
    static void notifyBeforeExitApp();
    // Opens the app's rating page; the text is not used.
    static void rateApp(const char* text);
    // Name dialog pre-filled with `current`; null does nothing. The answer arrives through nativeSetUserName.
    static void inputUserNameDialog(const char* current);
    // Shows or hides the advertising banner; a null publisher id does nothing.
    static void showAds(bool show, const char* publisherId);
    // Hands an upload address to the host; null does nothing.
    static void uploadSong(const char* url);
    // Opens the host's MIDI file browser (false) or web browser (true); a file arrives through
    // nativeOpenMidi.
    static void openMidiBrowser(bool web);
    // Switches push notifications on or off.
    static void setGcmEnable(bool enable);
    // Nothing to do on this platform.
    static void keepBacklight(bool on);
    // Nothing to do on this platform.
    static void viewApp(const char* address);

    // --- text utilities --------------------------------------------------------
    // '0'..'9' for 0..9, 'A'..'F' for 10..15.
    static char toHex(unsigned char value);
    // c - '0' for a decimal digit, else c - 55 (so 'A'..'F' give 10..15).
    static unsigned char fromHex(unsigned char c);
    // Letters and digits stay; every other byte becomes "%XY" in upper-case hex.
    static std::string URLEncode(const std::string& text);
    // "%XY" becomes its byte, "+" a space; a "%" without two following characters stays as it is.
    static std::string URLDecode(const std::string& text);
    // Standard Base64 with "=" padding.
    static std::string encodeToBase64(const unsigned char* data, unsigned int length);
    // h = h x 65599 + byte over the text (32-bit); answers h ^ (h >> 16).
    static uint32_t generateHash(const char* text, unsigned int length);
};

}  // namespace myextapis
