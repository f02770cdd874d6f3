// A scripted host for tests: fixed answers, and every call written down as one text line.
#pragma once

#include <string>
#include <vector>

#include "Activity.h"

namespace activity {

class FakeActivity : public Activity {
public:
    std::string language = "en_US";  // answer of getCurrentLanguage
    int64_t tick = 0;                // answer of getSystemTick
    bool network = true;             // answer of isNetworkAvailable
    std::string deviceId;            // answer of getDeviceId
    bool gcm = true;                 // answer of isGcmEnable
    std::vector<std::string> calls;  // one line per call: the method name, then its arguments

    std::string getCurrentLanguage() override;
    int64_t getSystemTick() override;
    bool isNetworkAvailable() override;
    std::string getDeviceId() override;
    void notifyBeforeExitApp() override;
    void rateApp() override;
    void inputUserNameDialog(const std::string& current) override;
    void showAds(bool show, const std::string& publisherId) override;
    void uploadSong(const std::string& url) override;
    void openMidiBrowser(bool web) override;
    void setGcmEnable(bool enable) override;
    bool isGcmEnable() override;

private:
    // Writes one line to `calls`.
    void note(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace activity
