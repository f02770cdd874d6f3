// The host registry, the desktop host's answers and the text conversions for Java.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/TempDir.h"
#include "activity/DesktopActivity.h"
#include "activity/FakeActivity.h"
#include "activity/Utf16.h"

namespace {

using activity::Activity;
using activity::DesktopActivity;

// Sets an environment variable for the scope; restores the old value after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before the variable is changed, since setenv may invalidate the
        // pointer getenv returned. hadOld_ tells a variable that was empty from one that was not
        // set. A null value removes the variable.
        if (const char* old = std::getenv(name)) old_ = old, hadOld_ = true;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { hadOld_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; string literals do.
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(ActivityRegistry, NullRestoresTheHostThatOffersNothing) {
    activity::FakeActivity fake;
    Activity::setShared(&fake);
    EXPECT_EQ(Activity::shared(), &fake);
    // The registry holds the bare pointer, so it has to let go of the fake before this local
    // object is destroyed.
    Activity::setShared(nullptr);
    Activity* none = Activity::shared();
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getCurrentLanguage(), "");
    EXPECT_EQ(none->getSystemTick(), 0);
    EXPECT_TRUE(none->isNetworkAvailable());
    EXPECT_EQ(none->getDeviceId(), "");
    EXPECT_TRUE(none->isGcmEnable());
}

TEST(DesktopActivity, LanguageFromOptionOrLocale) {
    struct Case {
        const char* option;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"en", "zh_CN.UTF-8", nullptr, nullptr, "en_US"},
        {"chs", nullptr, nullptr, nullptr, "zh_CN"},
        {"cht", nullptr, nullptr, nullptr, "zh_TW"},
        {"klingon", nullptr, nullptr, "zh_TW.UTF-8", "zh_TW"},  // unknown option: the locale
        {"", "zh_TW.UTF-8", "fr_FR", "de_DE", "zh_TW"},         // LC_ALL first
        {"", "", "zh_CN.GB2312", "de_DE", "zh_CN"},             // then LC_MESSAGES
        {"", nullptr, nullptr, "fr_FR.UTF-8@euro", "fr_FR"},    // then LANG
        {"", nullptr, nullptr, "C.UTF-8", "en_US"},
        {"", nullptr, nullptr, nullptr, "en_US"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // All three variables are set or removed for every row, so the locale of the machine
        // running the test cannot affect the result. An empty variable is passed over like a
        // missing one, and the part from the dot on is cut: fr_FR.UTF-8@euro gives fr_FR.
        ScopedEnv all("LC_ALL", c.lcAll), messages("LC_MESSAGES", c.lcMessages), lang("LANG", c.lang);
        DesktopActivity host(dir.path(), c.option);
        EXPECT_EQ(host.getCurrentLanguage(), c.expected) << c.option << " " << (c.lang ? c.lang : "");
    }
}

TEST(DesktopActivity, DeviceIdIsMadeOnceAndKept) {
    TempDir dir;
    // The temporary path ends in a slash. Both spellings of the directory must lead to the same
    // file, otherwise the id would differ between them.
    const std::string withoutSlash = dir.path().substr(0, dir.path().size() - 1);
    std::string first = DesktopActivity(withoutSlash).getDeviceId();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(DesktopActivity(dir.path()).getDeviceId(), first);  // a new process reads it back
    std::filesystem::remove(dir.path() + "device_id.txt");
    // With the file gone a different id appears, so it is newly made rather than worked out from
    // the machine.
    EXPECT_NE(DesktopActivity(withoutSlash).getDeviceId(), first);
}

TEST(DesktopActivity, DeviceIdStaysStableWhenItCannotBeKept) {
    // The directory does not exist, so no file can hold the id and the host itself has to remember
    // it between calls.
    DesktopActivity host("/nonexistent/melvarin");
    std::string id = host.getDeviceId();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(host.getDeviceId(), id);
}

TEST(DesktopActivity, ClockIsMonotonicMilliseconds) {
    TempDir dir;
    DesktopActivity host(dir.path());
    int64_t a = host.getSystemTick();
    int64_t b = host.getSystemTick();
    EXPECT_GT(a, 0);
    // Two readings may fall within the same millisecond, so equal values are allowed.
    EXPECT_GE(b, a);
}

TEST(DesktopActivity, HandedInFilesReachTheHandler) {
    TempDir dir;
    DesktopActivity host(dir.path());
    host.fileChosen("/tmp/ignored.mid");  // no handler yet: nothing happens
    std::string received;
    host.setFileHandler([&](const std::string& path) { received = path; });
    host.fileChosen("");
    EXPECT_EQ(received, "");
    host.fileChosen("/home/u/song.mid");
    EXPECT_EQ(received, "/home/u/song.mid");
}

TEST(DesktopActivity, TheNameDialogAnswersTheGivenNameOnly) {
    TempDir dir;
    DesktopActivity host(dir.path());
    std::vector<std::string> answers;
    host.inputUserNameDialog("Old");  // nothing to answer with: only a notice
    // An empty answer counts as having none, so the handler is not called.
    host.setUserNameAnswer("", [&](const std::string& name) { answers.push_back(name); });
    host.inputUserNameDialog("Old");
    EXPECT_TRUE(answers.empty());
    host.setUserNameAnswer("Ann Lee", [&](const std::string& name) { answers.push_back(name); });
    // The name passed in does not affect the answer: an empty one and "Old" both yield the name
    // that was set.
    host.inputUserNameDialog("");
    host.inputUserNameDialog("Old");
    EXPECT_EQ(answers, (std::vector<std::string>{"Ann Lee", "Ann Lee"}));
}

TEST(Utf16, ConvertsBothWays) {
    const std::string samples[] = {"", "Ann", "好的", "Ann \xF0\x9F\x8E\xB9", "\xC3\xA9t\xC3\xA9"};
    for (const std::string& s : samples) EXPECT_EQ(activity::utf16ToUtf8(activity::utf8ToUtf16(s)), s);
    // Checks the middle form too, which a round trip alone cannot. U+1F3B9 lies beyond 16 bits and
    // splits into 0xD83C and 0xDFB9.
    EXPECT_EQ(activity::utf8ToUtf16("\xF0\x9F\x8E\xB9"), u"\U0001F3B9");  // a surrogate pair
}

TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::u16string expected;
    };
    // The number of replacements matters. A sequence that began correctly but was cut short gives
    // one for all its bytes, while a byte that can never start a sequence gives one by itself:
    // 0xE4 0xBD yields one, 0xC0 0xAF two. Some literals are split because a hex escape would
    // otherwise take in the letter that follows.
    const Case cases[] = {
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD\uFFFD"},  // overlong
        {"\xE4\xBD", u"\uFFFD"},        // cut short at the end
        {"\xE4"
         "A",
         u"\uFFFDA"},                 // cut short by a plain byte
        {"\xED\xA0\x80", u"\uFFFD"},  // an encoded surrogate
        {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(activity::utf8ToUtf16(c.bytes), c.expected);
    // Half a surrogate pair has no character of its own, so it becomes U+FFFD, which is EF BF BD
    // in UTF-8.
    EXPECT_EQ(activity::utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
