// The context's catalogue duties: the current song, opening the game scene, and localised texts
// used as printf formats.
#include "ContextTestFixture.h"
#include "SongItem.h"
#include "stage/Scene.h"

namespace {

using AppContextCatalogueTest = ContextTest;

TEST_F(AppContextCatalogueTest, TranslatedFormatsAreUsedOnlyWithTheSameConversions) {
    writeText("strings_en.txt", R"({
        "same": "Punkte: %d", "two": "%s hat %d", "swapped": "%d von %s", "extra": "%d %s",
        "fewer": "Level", "percent": "100%% %d", "width": "%5.2f|%-3d", "star": "%*d", "n": "%d%n",
        "positional": "%1$d", "long": "%ld", "short": "%hd", "cut": "abc %", "string": "%s"})");
    struct Case {
        const char* key;            // localisation key
        const char* defaultFormat;  // the caller's English format
        bool translated;            // the translation is used
    };
    // A translation must take the same argument types in the same order. Width, precision and
    // flags may differ, and %% takes no argument, so it is ignored. %hd passes because a short
    // arrives as an int anyway, while %ld reads a wider type. Also refused are a star, which takes
    // an extra argument, %n, numbered arguments and a lone % at the end.
    const std::vector<Case> cases = {
        {"same", "Score: %d", true}, {"two", "%s has %d", true},   {"swapped", "%s of %d", false},
        {"extra", "%d", false},      {"fewer", "Level %d", false}, {"percent", "%d%%", true},
        {"width", "%.1f %d", true},  {"star", "%d", false},        {"n", "%d", false},
        {"positional", "%d", false}, {"long", "%d", false},        {"short", "%d", true},
        {"cut", "abc", false},       {"string", "%d", false},      {"absent", "Score: %d", false},
    };
    ASSERT_STREQ(AppContext::LOCALIZE_STRING("same", "Score: %d"), "Punkte: %d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const char* text = AppContext::LOCALIZE_FORMAT(c.key, c.defaultFormat);
        // An accepted translation is compared as text. A refused one is compared by pointer, so
        // the caller's own format must come back and not a copy.
        if (c.translated)
            EXPECT_STREQ(text, AppContext::LOCALIZE_STRING(c.key, c.defaultFormat));
        else
            EXPECT_EQ(text, c.defaultFormat);
    }
}

TEST_F(AppContextCatalogueTest, TheCurrentSongIsHeldAndPlayingItOpensTheGameScene) {
    AppContext* context = AppContext::sharedContext();
    SongItem* first = SongItem::create();
    // The count is taken before the context gets the song, so the checks measure just the one
    // reference the context adds and later gives back.
    unsigned references = first->referenceCount();
    context->setSongItem(first);
    EXPECT_EQ(context->currentSong, first);
    EXPECT_EQ(first->referenceCount(), references + 1);
    // Playing null clears the current song and drops its reference, but opens no scene.
    context->playSong(nullptr);
    EXPECT_EQ(context->currentSong, nullptr);
    EXPECT_EQ(first->referenceCount(), references);
    EXPECT_EQ(stage::Director::shared()->getRunningScene(), nullptr);

    SongItem* second = SongItem::create();
    context->playSong(second);
    EXPECT_EQ(context->currentSong, second);
    // The scene is looked for after one frame, by which time it must be running.
    stage::Director::shared()->stepFrame(1.0f / 60);
    EXPECT_NE(stage::Director::shared()->getRunningScene(), nullptr);
}

}  // namespace
