// The host side of the app (the activity): platform questions and actions as one interface.
#pragma once

#include <cstdint>
#include <string>

namespace activity {

// Every question and action the program puts to its host. The defaults are the answers of a host
// that offers nothing: an empty locale, clock 0, network available, no device id, push switched
// on; actions do nothing. Implementations override what their platform can do.
class Activity {
public:
    virtual ~Activity() = default;

    // The device locale, e.g. "en_US" or "zh_TW".
    virtual std::string getCurrentLanguage() { return {}; }
    // The host's clock in milliseconds.
    virtual int64_t getSystemTick() { return 0; }
    // Whether the device has a network connection.
    virtual bool isNetworkAvailable() { return true; }
    // A text that identifies the device; empty when the host has none.
    virtual std::string getDeviceId() { return {}; }
    // Tells the host that the next back-key press ends the app.
    virtual void notifyBeforeExitApp() {}
    // Opens the app's rating page.
    virtual void rateApp() {}
    // Asks for a user name in a dialog pre-filled with `current`; the answer comes back later.
    virtual void inputUserNameDialog(const std::string& current) { (void)current; }
    // Shows or hides the advertising banner of `publisherId`.
    virtual void showAds(bool show, const std::string& publisherId) { (void)show, (void)publisherId; }
    // Hands an upload address to the host's song upload.
    virtual void uploadSong(const std::string& url) { (void)url; }
    // Opens the host's MIDI file browser (false) or web browser (true); a chosen file comes back later.
    virtual void openMidiBrowser(bool web) { (void)web; }
    // Switches push notifications on or off.
    virtual void setGcmEnable(bool enable) { (void)enable; }
    // Whether push notifications are on.
    virtual bool isGcmEnable() { return true; }

    // The host in use; a host that offers nothing until one is set.
    static Activity* shared();
    // Makes `host` the one in use (not owned; null restores the host that offers nothing).
    static void setShared(Activity* host);
};

}  // namespace activity
