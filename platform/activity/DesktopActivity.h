// The desktop host's answers: locale, monotonic clock, a stored device id and files handed in by the host.
#pragma once

#include <functional>
#include <string>

#include "Activity.h"

namespace activity {

class DesktopActivity : public Activity {
public:
    // Receives the path of a MIDI file the user handed in.
    using FileHandler = std::function<void(const std::string& path)>;
    // Receives the name the name dialog answers.
    using NameHandler = std::function<void(const std::string& name)>;

    // `dataDir` keeps the device id; `langOption` is the --lang value (en, chs, cht), empty for the locale.
    explicit DesktopActivity(std::string dataDir, const std::string& langOption = {});

    // "en_US", "zh_CN" or "zh_TW" from --lang, else the locale of $LC_ALL, $LC_MESSAGES or $LANG.
    std::string getCurrentLanguage() override { return language_; }
    // Milliseconds of a monotonic clock.
    int64_t getSystemTick() override;
    // An id made on first use and kept in the data directory.
    std::string getDeviceId() override;
    // Prints the notice; the game ends itself on the next back press.
    void notifyBeforeExitApp() override;
    // Tells the user how to hand in a file; there is no browser on the desktop.
    void openMidiBrowser(bool web) override;
    // There is no dialog on the desktop: answers the name given to setUserNameAnswer, else says how to.
    void inputUserNameDialog(const std::string& current) override;

    // Sets who receives files handed in by drag-and-drop or --midi.
    void setFileHandler(FileHandler handler) { fileHandler_ = std::move(handler); }
    // Called by the host when the user hands in a file; passes it to the file handler.
    void fileChosen(const std::string& path);
    // The name every name dialog answers (--user-name) and who receives it.
    void setUserNameAnswer(std::string name, NameHandler handler);

    // The locale text for a --lang value; empty for an unknown value.
    static std::string languageForOption(const std::string& option);
    // The locale text of the environment ("en_US" when it names none).
    static std::string languageFromEnvironment();

private:
    std::string dataDir_;      // where the device id file lives
    std::string language_;     // locale text answered to the program
    std::string deviceId_;     // cached once read or made
    FileHandler fileHandler_;  // receiver of handed-in files; may be empty
    std::string userName_;     // the name dialog's answer; empty: the dialog answers nothing
    NameHandler nameHandler_;  // receiver of that answer; may be empty
};

}  // namespace activity
