// Settings store: typed round trips through the XML file, defaults, purge, damaged files, atomic flush.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "TempDir.h"
#include "stage/FileUtils.h"
#include "stage/UserDefault.h"

using stage::FileUtils;
using stage::UserDefault;

namespace {

// Each test gets its own writable directory and a store read fresh from it.
class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::shared()->setWritablePath(dir.path());
        UserDefault::purgeSharedUserDefault();
    }
    void TearDown() override {
        UserDefault::purgeSharedUserDefault();
        FileUtils::shared()->setWritablePath("");
    }
    // Flushes, drops the cache and answers the store as read back from the file.
    UserDefault* reloaded() {
        EXPECT_TRUE(UserDefault::shared()->flush());
        UserDefault::purgeSharedUserDefault();
        return UserDefault::shared();
    }
    void writeStoreFile(const std::string& text) { std::ofstream(UserDefault::getXMLFilePath()) << text; }

    TempDir dir;
};

TEST_F(UserDefaultTest, FileLivesInWritableDirectory) {
    EXPECT_EQ(UserDefault::getXMLFilePath(), dir.path() + "game2.lib");
    UserDefault::shared()->setIntegerForKey("key100", 7);
    ASSERT_TRUE(UserDefault::shared()->flush());
    std::string xml = FileUtils::shared()->getStringFromFile(UserDefault::getXMLFilePath());
    EXPECT_NE(xml.find("<userDefaultRoot>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<key100>7</key100>"), std::string::npos) << xml;
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"game2.lib"});  // no temp file left behind
}

TEST_F(UserDefaultTest, TypedValuesSurviveFlushAndPurge) {
    UserDefault* store = UserDefault::shared();
    store->setBoolForKey("key1000", true);
    store->setIntegerForKey("key100", INT_MAX);
    store->setIntegerForKey("key200", INT_MIN);
    store->setFloatForKey("key333", 0.1f);
    store->setDoubleForKey("d", 1.0 / 3.0);
    store->setStringForKey("key_userName", "Ann & <Bo> \"é\" 中文");
    store->setStringForKey("spaces", "  ");
    store->setStringForKey("control", "a\r\nb\x01\x1b\t");
    store->setStringForKey("empty", "");
    store->setIntegerForKey("key100", 42);  // overwrite

    store = reloaded();
    EXPECT_TRUE(store->getBoolForKey("key1000", false));
    EXPECT_EQ(store->getIntegerForKey("key100", 0), 42);
    EXPECT_EQ(store->getIntegerForKey("key200", 0), INT_MIN);
    EXPECT_EQ(store->getFloatForKey("key333", 0), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("d", 0), 1.0 / 3.0);
    EXPECT_EQ(store->getStringForKey("key_userName", ""), "Ann & <Bo> \"é\" 中文");
    EXPECT_EQ(store->getStringForKey("spaces", "x"), "  ");
    EXPECT_EQ(store->getStringForKey("control", ""), "a\r\nb\x01\x1b\t");
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");  // present, so not the default
}

TEST_F(UserDefaultTest, MissingOrMismatchedValuesGiveTheDefault) {
    UserDefault* store = UserDefault::shared();
    store->setStringForKey("text", "abc");
    store->setStringForKey("big", "99999999999");
    store->setStringForKey("partial", "12abc");
    EXPECT_EQ(store->getIntegerForKey("none", 5), 5);
    EXPECT_EQ(store->getIntegerForKey("text", 5), 5);
    EXPECT_EQ(store->getIntegerForKey("big", 5), 5);
    EXPECT_EQ(store->getIntegerForKey("partial", 5), 5);
    EXPECT_EQ(store->getFloatForKey("text", 1.5f), 1.5f);
    EXPECT_EQ(store->getDoubleForKey("none", 2.5), 2.5);
    EXPECT_TRUE(store->getBoolForKey("text", true));
    EXPECT_EQ(store->getStringForKey("none", "dflt"), "dflt");
}

TEST_F(UserDefaultTest, PurgeDropsUnflushedChanges) {
    UserDefault::shared()->setIntegerForKey("key100", 1);
    ASSERT_TRUE(UserDefault::shared()->flush());
    UserDefault::shared()->setIntegerForKey("key100", 2);
    UserDefault::purgeSharedUserDefault();
    EXPECT_EQ(UserDefault::shared()->getIntegerForKey("key100", 0), 1);
}

TEST_F(UserDefaultTest, DamagedFilesReadAsEmptyStore) {
    const char* files[] = {
        "",                                           // empty
        "<userDefaultRoot><key100>5</key1",           // torn
        "\x1f\x8b garbage",                           // not XML
        "<otherRoot><key100>5</key100></otherRoot>",  // another document
    };
    for (const char* text : files) {
        writeStoreFile(text);
        UserDefault::purgeSharedUserDefault();
        UserDefault* store = UserDefault::shared();
        EXPECT_EQ(store->getIntegerForKey("key100", -1), -1) << text;
        // The store is usable again and its next flush repairs the file.
        store->setIntegerForKey("key100", 3);
        EXPECT_EQ(reloaded()->getIntegerForKey("key100", -1), 3) << text;
    }
}

TEST_F(UserDefaultTest, KeysThatAreNotXmlNamesAreRefusedWithoutHarm) {
    UserDefault* store = UserDefault::shared();
    store->setIntegerForKey("key100", 9);
    for (const char* key : {"", "1abc", "a b", "a<b", "a:b", "a/b"}) store->setIntegerForKey(key, 1);
    store = reloaded();
    EXPECT_EQ(store->getIntegerForKey("key100", 0), 9);
    EXPECT_EQ(store->getIntegerForKey("1abc", 0), 0);
}

TEST_F(UserDefaultTest, FlushFailsWhenTheDirectoryIsGone) {
    UserDefault::shared()->setIntegerForKey("key100", 1);
    FileUtils::shared()->setWritablePath(dir.path() + "gone");
    std::filesystem::remove(dir.path() + "gone");
    EXPECT_FALSE(UserDefault::shared()->flush());
}

}  // namespace
