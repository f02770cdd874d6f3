// The bridge to the host over a scripted activity, and the text utilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MyExtAPIs.h"
#include "activity/FakeActivity.h"

using myextapis::MyExtAPIs;

namespace {

// Puts a scripted host behind the static bridge functions and checks both directions: the answers
// the bridge makes from the host's fields, and the calls it passes on, which the host records as
// text in order. The host is a shared pointer to a fixture member, so TearDown clears it before
// that member is destroyed. The text utilities need no host, so their tests stand outside the
// fixture.
class MyExtAPIsTest : public ::testing::Test {
protected:
    activity::FakeActivity host;
    void SetUp() override { activity::Activity::setShared(&host); }
    void TearDown() override { activity::Activity::setShared(nullptr); }
};

TEST_F(MyExtAPIsTest, LanguageFromLocale) {
    struct Case {
        const char* locale;
        int language;
    };
    // Only zh_TW gives 2. Any other Chinese locale listed, with or without a region, gives 1, and
    // the rest, the empty one included, fall back to 0.
    for (Case c : {Case{"en_GB", 0}, Case{"zh_TW", 2}, Case{"zh_CN", 1}, Case{"fr_FR", 0}, Case{"", 0},
                   Case{"zh_HK", 1}, Case{"zh", 1}}) {
        host.language = c.locale;
        EXPECT_EQ(MyExtAPIs::getCurrentLanguage(), c.language) << c.locale;
    }
}

TEST_F(MyExtAPIsTest, TickKeepsAll64Bits) {
    // Cut to 32 bits this value would come back as 705032827.
    host.tick = 5'000'000'123;  // beyond 32 bits after eight weeks of uptime
    EXPECT_EQ(MyExtAPIs::getSystemTick(), 5'000'000'123);
}

TEST_F(MyExtAPIsTest, DeviceIdFallsBackWhenHostHasNone) {
    EXPECT_EQ(MyExtAPIs::getDeviceId(), "melvarin");
    host.deviceId = "a1b2";
    EXPECT_EQ(MyExtAPIs::getDeviceId(), "a1b2");
    EXPECT_EQ(MyExtAPIs::getLocalDeviceId(), "a1b2");
}

TEST_F(MyExtAPIsTest, ActionsReachTheHostAndNullTextsDoNothing) {
    MyExtAPIs::inputUserNameDialog(nullptr);
    MyExtAPIs::showAds(true, nullptr);
    MyExtAPIs::uploadSong(nullptr);
    MyExtAPIs::keepBacklight(true);
    MyExtAPIs::viewApp("market");
    // Besides the three null texts, keepBacklight and viewApp are expected to leave no trace in
    // the record either.
    EXPECT_TRUE(host.calls.empty());

    MyExtAPIs::inputUserNameDialog("Ann");
    MyExtAPIs::showAds(false, "pub0123456789");
    MyExtAPIs::uploadSong("http://example.invalid/up");
    MyExtAPIs::openMidiBrowser(true);
    MyExtAPIs::setGcmEnable(false);
    // Unlike the calls above, a null argument does not hold this one back: "rateApp" is expected
    // in the record.
    MyExtAPIs::rateApp(nullptr);
    MyExtAPIs::notifyBeforeExitApp();
    host.gcm = false;
    host.network = false;
    // Queries are recorded like actions, so these two checks add the last two entries of the list
    // below.
    EXPECT_FALSE(MyExtAPIs::isGcmEnable());
    EXPECT_FALSE(MyExtAPIs::isNetworkAvailable());
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "inputUserNameDialog Ann", "showAds 0 pub0123456789",
                              "uploadSong http://example.invalid/up", "openMidiBrowser 1", "setGcmEnable 0",
                              "rateApp", "notifyBeforeExitApp", "isGcmEnable", "isNetworkAvailable"}));
}

TEST(MyExtAPIsNoHost, AnswersOfAHostThatOffersNothing) {
    // There is no fixture here, so the test itself makes sure that no host is set.
    activity::Activity::setShared(nullptr);
    EXPECT_EQ(MyExtAPIs::getCurrentLanguage(), 0);
    EXPECT_EQ(MyExtAPIs::getSystemTick(), 0);
    // Without a host the network and messaging count as available, while language and tick fall
    // back to 0.
    EXPECT_TRUE(MyExtAPIs::isNetworkAvailable());
    EXPECT_TRUE(MyExtAPIs::isGcmEnable());
    EXPECT_EQ(MyExtAPIs::getDeviceId(), "melvarin");
}

TEST(MyExtAPIsText, UrlEncodeAndDecode) {
    struct Case {
        std::string plain, encoded;
    };
    // Everything but letters and digits is escaped, even "-", "_", "." and "~", with upper-case
    // digits. Each pair is checked in both directions.
    for (const Case& c : {Case{"a b", "a%20b"}, Case{"\xE4", "%E4"}, Case{"Az09", "Az09"},
                          Case{"-_.~/", "%2D%5F%2E%7E%2F"}, Case{"", ""}}) {
        EXPECT_EQ(MyExtAPIs::URLEncode(c.plain), c.encoded) << c.encoded;
        EXPECT_EQ(MyExtAPIs::URLDecode(c.encoded), c.plain) << c.encoded;
    }
    // Decoding accepts more than encoding produces: "+" becomes a space, although a space is
    // written as "%20".
    EXPECT_EQ(MyExtAPIs::URLDecode("a+b%41"), "a bA");
    // A "%" without two following characters stays as it is.
    EXPECT_EQ(MyExtAPIs::URLDecode("50%"), "50%");
    EXPECT_EQ(MyExtAPIs::URLDecode("x%4"), "x%4");
}

TEST(MyExtAPIsText, HexDigits) {
    EXPECT_EQ(MyExtAPIs::toHex(0), '0');
    EXPECT_EQ(MyExtAPIs::toHex(9), '9');
    EXPECT_EQ(MyExtAPIs::toHex(10), 'A');
    EXPECT_EQ(MyExtAPIs::toHex(15), 'F');
    EXPECT_EQ(MyExtAPIs::fromHex('7'), 7);
    EXPECT_EQ(MyExtAPIs::fromHex('A'), 10);
    EXPECT_EQ(MyExtAPIs::fromHex('F'), 15);
}

TEST(MyExtAPIsText, Base64MatchesTheStandardVectors) {
    // RFC 4648 section 10.
    const char* expected[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
    const auto* foobar = reinterpret_cast<const unsigned char*>("foobar");
    // The prefixes of "foobar" go through each remainder of three: one byte over ends in "==", two
    // in "=", none without padding.
    for (unsigned n = 0; n <= 6; ++n) EXPECT_EQ(MyExtAPIs::encodeToBase64(foobar, n), expected[n]) << n;
    const unsigned char high[] = {0xFF, 0xFE, 0xFD};
    // These bytes split into the six-bit values 63, 63, 59 and 61, which reach the "/" at the end
    // of the alphabet.
    EXPECT_EQ(MyExtAPIs::encodeToBase64(high, 3), "//79");
}

TEST(MyExtAPIsText, Hash) {
    EXPECT_EQ(MyExtAPIs::generateHash("abc", 3), 807782471u);
    EXPECT_EQ(MyExtAPIs::generateHash("", 0), 0u);
    // Bytes count as unsigned: 0xFF adds 255, not -1.
    EXPECT_EQ(MyExtAPIs::generateHash("\xFF", 1), 255u);
}

}  // namespace
