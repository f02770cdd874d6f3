// The world globe: the sphere mesh, the light map's places, blink and rebuilds, turning and flinging
// the earth, the screen's random songs, its commands and panels, and what it leaves behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <limits>
#include <set>

#include "AppUIDefinition.h"
#include "MyHttpClient.h"
#include "MyHttpClientDelegate.h"
#include "MyMessageBox.h"
#include "PianoPlayer.h"
#include "SceneManager.h"
#include "ScreenTestSupport.h"
#include "SongList.h"
#include "SongListManager.h"
#include "notes/EqVisualizerSprite.h"
#include "notes/NoteSpriteManager.h"
#include "play/PauseMenu.h"
#include "play/PlayScene2.h"
#include "screens/Earth3DLayer.h"
#include "screens/EarthEventDelegate.h"
#include "screens/PlayWorldScene.h"
#include "screens/SongOnlineSceneEx2.h"
#include "screens/StartScene2.h"
#include "stage/LabelTTF.h"
#include "stage/NotificationCenter.h"
#include "stage/Random.h"

namespace {

// Records the globe's events.
class EarthEvents : public EarthEventDelegate {
public:
    // Tests clear this between phases to look at the events of one gesture alone.
    std::vector<int> seen;  // event codes in order
    void earthEvent(int event, int value) override {
        EXPECT_EQ(value, 0);
        seen.push_back(event);
    }
};

// Tests work at two levels. showGlobe() puts a bare globe on stage whose events land in `events`,
// for the mesh, the lights and the turning. openWorld() brings up the whole screen through the
// scene manager, where the screen itself answers the globe and the shared player. Time moves
// through frames(), 60 to the second, or through direct update() calls where exact times matter.
class WorldGlobeTest : public ScreenTest {
protected:
    // A field, since the globe goes on pointing to it after showGlobe() has returned. GoogleTest
    // destroys it only after TearDown().
    EarthEvents events;

    // A globe alone in the running scene, reporting to `events`.
    Earth3DLayer* showGlobe() {
        runScene();
        Earth3DLayer* globe = Earth3DLayer::create();
        // EXPECT_ and not ASSERT_, because the fatal macros cannot be used in a function that
        // returns a value.
        EXPECT_NE(globe, nullptr);
        scene->addChild(globe);
        globe->setDelegate(&events);
        return globe;
    }

    // The world screen shown through the scene manager, as the start menu opens it.
    PlayWorldScene* openWorld(float width = 480, float height = 800) {
        // Set before the scene is built, since its layout is worked out from the window size.
        view.setFrameSize(width, height);
        SceneManager::startPianoWorld(0);
        frames(2);
        // Null when the screen did not open; the tests check for that before using it.
        return findNode<PlayWorldScene>(stage::Director::shared()->getRunningScene());
    }

    // The running scene's first layer once the transition is over.
    stage::Node* shownLayer() {
        frames(40);
        stage::Scene* running = stage::Director::shared()->getRunningScene();
        // Null without a scene or a child. A dynamic_cast of null gives null again, so the checks
        // built on it fail without a crash.
        return running && !running->getChildren().empty() ? running->getChildren()[0] : nullptr;
    }
};

// Each vertex takes eight floats: the position on a unit sphere at 0 to 2 and the texture
// coordinates at 6 and 7. Each of the 32 segments of a cap has one triangle with a single corner
// at the pole, so the list holds 32 vertices at each pole.
TEST_F(WorldGlobeTest, SphereIsATriangleListWithOneTrianglePerCapSegmentAndTheSeamAt90) {
    const std::vector<float>& table = GlobeLayer::sphereTable();
    ASSERT_EQ(table.size(), size_t(GlobeLayer::kVertexCount * GlobeLayer::kTableStride));
    int north = 0, south = 0;
    for (size_t i = 0; i < table.size(); i += GlobeLayer::kTableStride) {
        float x = table[i], y = table[i + 1], z = table[i + 2], u = table[i + 6], v = table[i + 7];
        EXPECT_NEAR(x * x + y * y + z * z, 1, 1e-5);
        // Compared exactly, so the mesh has to hold the poles as precisely 1 and -1 and not as
        // rounded sines.
        north += y == 1 ? 1 : 0;
        south += y == -1 ? 1 : 0;
        // The top of the picture is north, the equator halfway.
        if (std::fabs(y) == 1) {
            EXPECT_EQ(v, y == 1 ? 0 : 1);
            // At a pole x and z vanish and the longitude means nothing, so the checks below are
            // skipped.
            continue;
        }
        if (std::fabs(y) < 1e-6) {
            EXPECT_NEAR(v, 0.5f, 1e-6);
        }
        // Only the seam's meridian sits at u 0 or 1.
        float longitude = std::atan2(z, x) * 180 / 3.14159265f;
        // The seam lies where x is 0 and z is positive. The comparison below works both ways:
        // vertices on that meridian need u at 0 or 1, and no others may have it.
        bool seam = std::fabs(longitude - 90) < 0.01f;
        EXPECT_EQ(std::fabs(u) < 0.01f || std::fabs(u - 1) < 0.01f, seam) << u << " at " << longitude;
    }
    EXPECT_EQ(north, 32);
    EXPECT_EQ(south, 32);
    // No triangle reaches across the seam.
    for (size_t t = 0; t < table.size(); t += 3 * GlobeLayer::kTableStride) {
        // Offsets 6, 14 and 22 are the u values of the three corners, eight floats apart.
        float u0 = table[t + 6], u1 = table[t + 14], u2 = table[t + 22];
        // One of 32 segments spans 1/32 = 0.031 of the picture. A triangle from the last column
        // back to u 0 would span nearly all of it and squeeze the whole map into one strip.
        EXPECT_LT(std::max({u0, u1, u2}) - std::min({u0, u1, u2}), 0.05f) << "triangle " << t / 24;
    }
}

TEST_F(WorldGlobeTest, LayerHoldsTheMeshAtRadius176AndTheStartAnglesOfTheLanguage) {
    struct Case {
        int language;
        float yaw, pitch;  // start angles
        float longitude;   // first built-in point
    };
    for (const Case& c : {Case{0, 93, -19.5f, -74.0f}, Case{1, -63.54f, -17.92f, 116.46f},
                          Case{2, -63.54f, -17.92f, 116.46f}}) {
        SCOPED_TRACE(c.language);
        AppContext::sharedContext()->language = c.language;
        Earth3DLayer* globe = showGlobe();
        EXPECT_FLOAT_EQ(globe->getRadius(), 176 * AppContext::sharedContext()->sharedAppUIDef()->uiScale);
        ASSERT_EQ(globe->getPositions().size(), size_t(3 * GlobeLayer::kVertexCount));
        EXPECT_EQ(globe->getTexCoords().size(), size_t(2 * GlobeLayer::kVertexCount));
        // The first vertex is a pole, so its height alone equals the radius.
        float y = globe->getPositions()[1];
        EXPECT_FLOAT_EQ(std::fabs(y), globe->getRadius());
        EXPECT_FLOAT_EQ(globe->getYaw(), c.yaw);
        EXPECT_FLOAT_EQ(globe->getPitch(), c.pitch);
        // Called directly, so the built-in points can be checked without drawing a frame.
        globe->buildLightPointsArray();
        ASSERT_EQ(globe->getLightCount(), 6);
        EXPECT_FLOAT_EQ(globe->getLightPoints()[0].longitude, c.longitude);
        EXPECT_EQ(globe->getLightPoints()[0].count, 100);
        EXPECT_FLOAT_EQ(globe->getLightPoints()[5].weight, 0.4f);
    }
}

TEST_F(WorldGlobeTest, PlacesLandInTheLightMapWrappedAround) {
    Earth3DLayer* globe = showGlobe();
    const float huge = std::numeric_limits<float>::max(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float longitude, latitude;
        float x, y;  // in the 512 x 512 map
    };
    // x is (longitude + 180) / 360 * 512 and y is (latitude + 90) / 180 * 512, cut to whole
    // numbers and wrapped only when out of range. For 1000, -200 that is 1678 - 3 * 512 = 142 and
    // -312 + 512 = 200. A value of exactly 512 stays, whereas 540 degrees gives 1024 and wraps to
    // 0.
    for (const Case& c : {Case{180, -90, 512, 0}, Case{-180, 90, 0, 512}, Case{0, 0, 256, 256},
                          Case{540, 0, 0, 256}, Case{1000, -200, 142, 200}, Case{-74, 40.4f, 150, 370}}) {
        SCOPED_TRACE(std::to_string(c.longitude) + ", " + std::to_string(c.latitude));
        EXPECT_EQ(globe->getPointByGeo(c.longitude, c.latitude), stage::Vec2(c.x, c.y));
    }
    // Values too large for an integer, and those that are not numbers at all, must still give a
    // point within the map.
    for (float odd : {huge, -huge, inf, -inf, std::nanf("")}) {
        stage::Vec2 at = globe->getPointByGeo(odd, odd);
        // Written as conditions that must hold, so a NaN coordinate fails too: each comparison
        // with NaN is false.
        EXPECT_TRUE(at.x >= 0 && at.x <= 512 && at.y >= 0 && at.y <= 512) << odd;
    }
}

TEST_F(WorldGlobeTest, BlinksEveryThreeSeconds) {
    Earth3DLayer* globe = showGlobe();
    // The times add up to 0, 1.5, 3 and 3.75 s. Alpha falls in a straight line from 1 to 0.1 over
    // the first half of the period and rises again over the second; at 3.75 s it is halfway down,
    // (1 + 0.1) / 2 = 0.55.
    for (auto [dt, alpha] : {std::pair{0.0f, 1.0f}, {1.5f, 0.1f}, {1.5f, 1.0f}, {0.75f, 0.55f}}) {
        globe->update(dt);
        EXPECT_NEAR(globe->getBlinkAlpha(), alpha, 1e-6) << globe->getElapsedMs();
    }
}

TEST_F(WorldGlobeTest, LightsAreBuiltAtTheFirstDrawAndOnceMoreTwoSecondsLater) {
    Earth3DLayer* globe = showGlobe();
    EXPECT_TRUE(globe->isRebuildPending());
    // Draws a frame with no time passing, so the drawing clears the flag while the two-second
    // clock stays at 0.
    frames(1, 0);
    EXPECT_FALSE(globe->isRebuildPending());
    ASSERT_NE(globe->getLightTexture(), nullptr);
    EXPECT_EQ(globe->getLightTexture()->getPixelsWide(), Earth3DLayer::kLightMapSize);
    globe->update(1.5f);
    EXPECT_FALSE(globe->isRebuildPending());
    // 1.5 + 0.5 reaches the two seconds and asks for the second build, which the next draw carries
    // out.
    globe->update(0.5f);
    EXPECT_TRUE(globe->isRebuildPending());
    frames(1, 0);
    EXPECT_FALSE(globe->isRebuildPending());
    // Five more seconds bring no third rebuild.
    frames(300);
    EXPECT_FALSE(globe->isRebuildPending());
}

TEST_F(WorldGlobeTest, ServedLightsReplaceTheBuiltInOnesAtTheLateRebuildAndBlueStarsFollowTheInstrument) {
    // Set before the globe is made, so that its request finds this answer. The third entry's 1e39
    // does not fit into a float, whose maximum is about 3.4e38, and is left out: three entries
    // give two lights.
    server.reply("/login/statinfo_gl.php", 200,
                 R"({"stat":[{"info":[5,10.5,20.25]},{"info":[7,-30,60]},{"info":[1,1e39,3]}]})");
    Earth3DLayer* globe = showGlobe();
    // The first draw uses the six built-in points, as the served ones take effect only at the
    // later rebuild.
    frames(1, 0);
    EXPECT_EQ(globe->getLightCount(), 6);
    ASSERT_TRUE(
        runUntil([] { return AppContext::sharedContext()->sharedMyHttpClient()->isLightsReceived(); }));
    frames(130);  // past the rebuild 2 s after the layer was made
    ASSERT_EQ(globe->getLightCount(), 2);
    EXPECT_FLOAT_EQ(globe->getLightPoints()[1].latitude, 60);
    // The picture changes between instruments 129 and 130, and 136 still has the blue one.
    for (auto [instrument, picture] : {std::pair{0, "star32.png"},
                                       {129, "star32.png"},
                                       {130, "blue_star32.png"},
                                       {136, "blue_star32.png"}}) {
        AppContext::sharedContext()->setInstrument(instrument);
        EXPECT_STREQ(Earth3DLayer::lightPicture(), picture) << instrument;
    }
}

TEST_F(WorldGlobeTest, DraggingTurnsTheEarthAndNeverTiltsItBeyond45Degrees) {
    Earth3DLayer* globe = showGlobe();
    float yaw = globe->getYaw();
    // 55 points a move are 10 degrees at a drag divisor of 5.5.
    drag({100, 400}, {{155, 400}, {210, 400}});
    // Two moves of 55 points make 20 degrees, and a drag to the right lowers the yaw.
    EXPECT_FLOAT_EQ(globe->getYaw(), yaw - 20);
    EXPECT_EQ(events.seen.front(), kEarthTouched);
    for (float step : {-110.0f, 110.0f}) {
        std::vector<stage::Vec2> path;
        // Twelve moves of 55 points come to 120 degrees of tilt, enough to run into the limit even
        // when the second drag starts from -45: -45 + 120 = 75 is held at 45.
        for (int i = 1; i <= 12; ++i) path.push_back({240, 400 + step * static_cast<float>(i) / 2});
        drag({240, 400}, path);
        EXPECT_FLOAT_EQ(globe->getPitch(), step < 0 ? -45 : 45);  // a drag down brings the north forwards
    }
}

TEST_F(WorldGlobeTest, AFlingSpinsSlowingToRestAndATapAfterItSpinsAgainAtTheSameSpeed) {
    Earth3DLayer* globe = showGlobe();
    tap({240, 400});  // never dragged: no fling
    // Without a drag there is nothing to spin, so the end of the touch settles the globe at once.
    EXPECT_EQ(events.seen, (std::vector<int>{kEarthTouched, kEarthSettled}));
    EXPECT_FALSE(globe->isSpinning());

    events.seen.clear();
    drag({100, 400}, {{155, 400}});  // 10 degrees a move: 1000 degrees a second westward
    // Releasing after a drag sends no kEarthSettled yet; that waits until the spin has run out.
    EXPECT_EQ(events.seen, (std::vector<int>{kEarthTouched}));
    ASSERT_TRUE(globe->isSpinning());
    EXPECT_FLOAT_EQ(globe->getYawVelocity(), -1000);
    float yaw = globe->getYaw();
    frames(60);  // one second of 2
    EXPECT_TRUE(globe->isSpinning());
    // The speed falls evenly from 1000 to 0 over two seconds, so it averages 750 degrees a second
    // in the first one.
    EXPECT_NEAR(globe->getYaw(), yaw - 750, 10);  // the first half of a linear slow-down
    // The speed of the last move stays: a tap stops the spin and starts it again.
    tap({240, 400});
    EXPECT_EQ(events.seen, (std::vector<int>{kEarthTouched, kEarthTouched}));
    EXPECT_TRUE(globe->isSpinning());
    yaw = globe->getYaw();
    // One frame short of the two seconds, so the settled event must not have come. Two more frames
    // pass the end.
    frames(119);
    EXPECT_EQ(events.seen.size(), 2u);
    frames(2);
    EXPECT_EQ(events.seen, (std::vector<int>{kEarthTouched, kEarthTouched, kEarthSettled}));
    // A whole spin turns 1000 degrees: two seconds at an average of 500.
    EXPECT_NEAR(globe->getYaw(), yaw - 1000, 10);
    frames(10);
    EXPECT_FALSE(globe->isSpinning());
    // The event came once and is not repeated while the globe rests.
    EXPECT_EQ(events.seen.size(), 3u);
}

TEST_F(WorldGlobeTest, RandomSpinRunsAt500To900DegreesASecond) {
    Earth3DLayer* globe = showGlobe();
    std::set<float> speeds;
    for (int i = 0; i < 40; ++i) {
        // The speed can be read right after the call, so no frames are needed between draws.
        globe->randomSpin();
        speeds.insert(globe->getYawVelocity());
    }
    for (float speed : speeds)
        EXPECT_TRUE(speed <= -500 && speed >= -900 && std::fmod(speed, 100) == 0) << speed;
    // Five speeds are possible in steps of 100. Forty draws giving more than two of them show that
    // the speed really varies.
    EXPECT_GT(speeds.size(), 2u);
}

// The client is shared and outlives the globe, which had made itself the delegate. If that pointer
// stayed behind, the next answer would go to a freed layer.
TEST_F(WorldGlobeTest, LeavingTheGlobeLetsTheClientAnswerNobody) {
    MyHttpClient* http = AppContext::sharedContext()->sharedMyHttpClient();
    Earth3DLayer* globe = showGlobe();
    EXPECT_EQ(http->getDelegate(), globe);
    stage::Director::shared()->replaceScene(stage::Scene::create());
    frames(3);  // the globe is gone
    EXPECT_EQ(http->getDelegate(), nullptr);
    // A result panel's ranking request failing at once reaches no freed layer.
    unsetenv("MELVARIN_RANKING_URL");
    // With no server address the request fails within the call and returns 0, the case in which a
    // delegate would be told immediately.
    EXPECT_EQ(http->sendMyScoreAndGetRanking(100), 0);
}

TEST_F(WorldGlobeTest, ANewContextRebuildsTheLightsOfAGlobeOnStageOnly) {
    Earth3DLayer* globe = showGlobe();
    // Keeps the globe alive after it leaves the scene, so that its flag can still be read.
    stage::RefPtr<Earth3DLayer> kept(globe);
    // The first draw clears the flag that a new globe starts with; otherwise the notification
    // would have nothing to change.
    frames(1);
    ASSERT_FALSE(globe->isRebuildPending());
    stage::NotificationCenter::shared()->postNotification("event_come_to_foreground");
    EXPECT_TRUE(globe->isRebuildPending());
    frames(1);
    globe->removeFromParent();
    stage::NotificationCenter::shared()->postNotification("event_come_to_foreground");
    // Off stage the globe ignores the notification, so the flag cleared by the last draw stays
    // clear.
    EXPECT_FALSE(globe->isRebuildPending());
}

// Positions are fractions of the window: the title ends at 0.95 * 480 = 456, the play button
// stands at 0.8 * 480 = 384 and 0.15 * 800 = 120, and the level meter is 0.9 * 480 = 432 wide.
TEST_F(WorldGlobeTest, ScreenLaysOutAt480x800AndPlaysARandomAlbumSongAsAShortDemonstration) {
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(AppContext::sharedContext()->commandTarget, world);
    EXPECT_EQ(world->getTitleLabel()->getPosition(), stage::Vec2(456, 615));
    EXPECT_EQ(world->getAlbumLabel()->getPosition(), stage::Vec2(456, 577));
    // Anchored at the right edge, so titles of different length all end at the same x and grow to
    // the left.
    EXPECT_EQ(world->getTitleLabel()->getAnchorPoint(), stage::Vec2(1, 0.5f));
    EXPECT_FLOAT_EQ(world->getPlayButton()->getPosition().x, 384);
    EXPECT_FLOAT_EQ(world->getPlayButton()->getPosition().y, 120);
    EXPECT_EQ(world->getLevelMeter()->getDisplayRect(), stage::Rect(240, 48, 432, 80));
    EXPECT_EQ(world->getNoteManager()->getDisplayRect(), stage::Rect(360, 560, 240, 600));
    EXPECT_EQ(world->getNoteManager()->getSpinPoint(), stage::Vec2(240, 560));
    ASSERT_NE(world->getGlobe(), nullptr);
    EXPECT_EQ(world->getGlobe()->getParent(), world);
    SongItem* song = world->getCurrentSong();
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(world->getTitleLabel()->getString(), song->title);
    EXPECT_EQ(world->getAlbumLabel()->getString().rfind("[ ", 0), 0u);
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    EXPECT_EQ(player->playMode, PlayModePreview);
    EXPECT_EQ(player->delegate, world);
    EXPECT_FALSE(player->isPaused());
}

TEST_F(WorldGlobeTest, AlbumAndSongComeFromTheGeneratorInTheirOrder) {
    // Restarts the number sequence directly before the screen is built, so the draws repeated
    // below begin at the same point.
    stage::Random::reset();
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    // Copied, so the comparison at the end does not depend on the screen's own list.
    std::string picked = world->getCurrentSong()->title;
    // The same draws again: the note manager's, the globe's discarded one and its light request's,
    // then the album and the song.
    stage::Random::reset();
    { stage::RefPtr<NoteSpriteManager> manager(NoteSpriteManager::create(true)); }
    // The picks depend on how many draws came before them. A draw added to or taken from the
    // screen's construction shifts the album and the song, and this replay has to change with it.
    lrand48();
    lrand48();
    stage::RefPtr<SongListManager> pages(SongListManager::create());
    pages->setListStyle(10);
    SongList* albums = pages->getSongListByPageIndex(0, true);
    albums->downloadSongList(true, false);
    // The remainder keeps the index within the list, whatever its length.
    long album = lrand48() % static_cast<long>(albums->songs.count());
    EXPECT_EQ(world->getAlbumIndex(), album);
    stage::RefPtr<SongList> songs(SongList::create());
    // The chosen album's local path is the source of the song list, which is how the second level
    // is reached.
    songs->setHttpUrl(albums->songs.at(static_cast<size_t>(album))->getLocalPath(), false);
    songs->downloadSongList(true, false);
    long song = lrand48() % static_cast<long>(songs->songs.count());
    EXPECT_EQ(picked, songs->songs.at(static_cast<size_t>(song))->title);
}

TEST_F(WorldGlobeTest, PlayThisSongOpensTheGameSceneOnlyForAnOpenSong) {
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    SongItem* song = world->getCurrentSong();
    // Set on the screen's own item, so the command meets a locked song whatever the random pick
    // was.
    song->lock = kLockLocked;
    world->playCommand(PlayWorldScene::kPlayThis, 0);
    MyMessageBox* box = findNode<MyMessageBox>(world);
    ASSERT_NE(box, nullptr);
    // shownLayer() runs 40 frames first, long enough for a switch that should not happen to become
    // visible.
    EXPECT_EQ(findNode<PlayWorldScene>(shownLayer()), world);
    song->lock = kLockOpen;
    world->playCommand(PlayWorldScene::kPlayThis, 0);
    EXPECT_NE(dynamic_cast<PlayScene2*>(shownLayer()), nullptr);
    EXPECT_EQ(AppContext::sharedContext()->currentSong, song);
}

// cameFromMenu decides where Back leads: the start menu when true, the game scene when false. It
// has to be set before the screen opens.
TEST_F(WorldGlobeTest, BackReturnsWhereTheGlobeWasOpenedFromUnlessAPanelIsShown) {
    for (bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu);
        AppContext::sharedContext()->cameFromMenu = fromMenu;
        PlayWorldScene* world = openWorld();
        ASSERT_NE(world, nullptr);
        world->playCommand(PlayWorldScene::kPause, 0);
        ASSERT_TRUE(world->isMenuShow());
        // With the pause menu up, Back neither leaves the screen nor closes the menu, which is why
        // a second kPause is needed afterwards.
        world->keyBackClicked();
        EXPECT_EQ(shownLayer(), world);
        world->playCommand(PlayWorldScene::kPause, 0);  // the second press resumes
        EXPECT_FALSE(world->isMenuShow());
        world->keyBackClicked();
        stage::Node* next = shownLayer();
        EXPECT_EQ(dynamic_cast<StartScene2*>(next) != nullptr, fromMenu);
        EXPECT_EQ(dynamic_cast<PlayScene2*>(next) != nullptr, !fromMenu);
    }
}

TEST_F(WorldGlobeTest, PanelsCloseTheBrowserOpensOnTheAlbumAndTheGlobeCanBeRebuilt) {
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    // Three different commands close the panel, so it is opened anew for each.
    for (int close : {PlayWorldScene::kClosePanel, PlayWorldScene::kPanelBack, PlayWorldScene::kResume}) {
        world->playCommand(PlayWorldScene::kPause, 0);
        ASSERT_TRUE(world->isMenuShow());
        world->playCommand(close, 0);
        EXPECT_FALSE(world->isMenuShow()) << close;
    }
    // The reference keeps the old globe alive. Its parent can still be asked for, and the new
    // globe cannot be created at the same address, which would defeat the comparison.
    stage::RefPtr<Earth3DLayer> old(world->getGlobe());
    world->playCommand(PlayWorldScene::kRebuildGlobe, 0);
    ASSERT_NE(world->getGlobe(), nullptr);
    EXPECT_FALSE(old == world->getGlobe());
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(findNode<Earth3DLayer>(world), world->getGlobe());
    world->playCommand(PlayWorldScene::kBrowser, 0);
    // Read directly after the command, before the frames in shownLayer() replace the screen that
    // knows the album index.
    EXPECT_EQ(AppContext::sharedContext()->selectedSongIndex, world->getAlbumIndex());
    EXPECT_NE(dynamic_cast<SongOnlineSceneEx2*>(shownLayer()), nullptr);
}

TEST_F(WorldGlobeTest, PauseMenuTakesTheGlobesOwnSongAsItsTitle) {
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    // With no song in the context, the title found in the menu can only have come from the
    // screen's own song.
    AppContext::sharedContext()->setSongItem(nullptr);  // as after SOLO
    world->playCommand(PlayWorldScene::kPause, 0);
    ASSERT_NE(world->getPauseMenu(), nullptr);
    std::vector<std::string> texts = labelsOf(world->getPauseMenu());
    EXPECT_NE(std::find(texts.begin(), texts.end(), world->getCurrentSong()->title), texts.end());
    EXPECT_TRUE(AppContext::sharedContext()->sharePianoPlayer()->isPaused());
    world->playCommand(PlayWorldScene::kResume, 0);
    EXPECT_EQ(world->getPauseMenu(), nullptr);
    EXPECT_FALSE(AppContext::sharedContext()->sharePianoPlayer()->isPaused());
}

// The events are passed to the screen by hand, so its reaction is tested without a touch or a
// spin. A touch pauses the player, hides the glow and empties the note list; the settled event
// picks another song and resumes.
TEST_F(WorldGlobeTest, ATouchPausesAndClearsTheNotesAndItsEndPlaysAnotherSongWithTheGlowBack) {
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    NoteSpriteManager* notes = world->getNoteManager();
    PianoPlayer* player = AppContext::sharedContext()->sharePianoPlayer();
    // Two seconds of play, so there is something on screen for the touch to clear.
    frames(120);  // notes are coming
    world->earthEvent(kEarthTouched, 0);
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(notes->getGlowSprite()->getOpacity(), 0);
    EXPECT_EQ(notes->getNoteSprites().count(), 0u);
    SongItem* before = world->getCurrentSong();
    world->earthEvent(kEarthSettled, 0);
    EXPECT_NE(world->getCurrentSong(), before);
    EXPECT_FALSE(player->isPaused());
    // The glow is back only after a frame has run, not at the moment of the event.
    frames(1);
    EXPECT_GT(notes->getGlowSprite()->getOpacity(), 0);
}

// Follows the chain that keeps the screen going: the player's completion pauses it and spins the
// globe, and the globe's settled event at the end of the spin loads and starts the next song.
TEST_F(WorldGlobeTest, AFinishedSongSpinsTheGlobeAndTheSpinsEndStartsTheNextSong) {
    PlayWorldScene* world = openWorld();
    ASSERT_NE(world, nullptr);
    SongItem* before = world->getCurrentSong();
    world->playEvent(PlayerEventComplete, 100, 3);
    EXPECT_TRUE(world->getGlobe()->isSpinning());
    EXPECT_TRUE(AppContext::sharedContext()->sharePianoPlayer()->isPaused());
    // Just over the two seconds, or 120 frames, that a spin lasts.
    frames(125);
    EXPECT_FALSE(world->getGlobe()->isSpinning());
    EXPECT_NE(world->getCurrentSong(), before);
    EXPECT_FALSE(AppContext::sharedContext()->sharePianoPlayer()->isPaused());
}

}  // namespace
