// Command-line options of the desktop host.
#include "HostOptions.h"

#include <charconv>
#include <cstring>

namespace host {

namespace {

// Succeeds only when the whole text is one number above 0. from_chars skips no blanks and takes no
// plus sign, and it reports overflow through ec. The ptr test refuses trailing characters, so
// "30x" fails although 30 was read. "0" and "-5" parse but fail the last test, by which time value
// has been overwritten.
bool parsePositive(const std::string& text, int& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && value > 0;
}

// "WxH" with both sides positive.
bool parseSize(const std::string& text, int& width, int& height) {
    // The split is at the first x: "480x800" gives 480 and 800, while "480x800x2" leaves "800x2"
    // for the height, which is refused. A bad height is noticed after width was already stored.
    size_t x = text.find('x');
    return x != std::string::npos && parsePositive(text.substr(0, x), width) &&
           parsePositive(text.substr(x + 1), height);
}

}  // namespace

// The default size quoted here repeats the initial width and height in HostOptions, so change both
// together.
const char* hostUsage() {
    return "usage: melvarin [options]\n"
           "  --size WxH         window or frame size (default 480x800)\n"
           "  --headless         render off-screen, no window\n"
           "  --frames N         run N frames, then quit (headless default: to the script's end)\n"
           "  --screenshot FILE  write the last frame as PNG (headless)\n"
           "  --script FILE      replay taps, drags and keys from FILE\n"
           "  --assets DIR       asset directory\n"
           "  --writable DIR     directory for settings and other written files\n"
           "  --lang CODE        language: en, chs or cht (default: the locale's)\n"
           "  --midi FILE        MIDI file to open\n"
           "  --open NAME[:ARGS] open a developer scene after the start\n"
           "  --user-name NAME   the name the name dialog answers\n"
           "  --net-sync         headless: each frame waits for the answers of the requests sent\n"
           "  --help             this text\n";
}

// Reads left to right and stops at the first error, leaving options with whatever was set before
// it. A repeated option overwrites its earlier value.
bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--headless") {
            options.headless = true;
            continue;
        }
        if (option == "--net-sync") {
            options.netSync = true;
            continue;
        }
        // Parsing goes on after --help, so a bad option behind it still makes the call fail.
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        // Points at the member that takes the value unchanged. Null covers --size and --frames,
        // which need parsing, as well as unknown options.
        std::string* text = option == "--screenshot"  ? &options.screenshot
                            : option == "--script"    ? &options.script
                            : option == "--assets"    ? &options.assets
                            : option == "--writable"  ? &options.writable
                            : option == "--lang"      ? &options.lang
                            : option == "--midi"      ? &options.midi
                            : option == "--open"      ? &options.open
                            : option == "--user-name" ? &options.userName
                                                      : nullptr;
        bool takesValue = text || option == "--size" || option == "--frames";
        if (!takesValue) {
            error = "unknown option " + option;
            return false;
        }
        // An empty value is refused too, since an empty string in HostOptions stands for an option
        // not given.
        if (i + 1 >= argc || std::strlen(argv[i + 1]) == 0) {
            error = option + " needs a value";
            return false;
        }
        // Stepping i here keeps the loop from reading the value as the next option.
        std::string value = argv[++i];
        if (text) {
            *text = value;
        } else if (option == "--size" ? !parseSize(value, options.width, options.height)
                                      : !parsePositive(value, options.frames)) {
            error = "bad value for " + option + ": " + value;
            return false;
        }
    }
    return true;
}

}  // namespace host
