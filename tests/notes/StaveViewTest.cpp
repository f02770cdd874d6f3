// The staff view: geometry at both window sizes, pictures and tints, the game mode's approach and
// hit fade, the free-play drift and its fade at the clef, hints, touch squares and clearing.
#include <gtest/gtest.h>

#include <cmath>

#include "KeyboardTestSupport.h"
#include "MySpriteEx.h"
#include "notes/StaveNoteSprite.h"
#include "notes/StaveView.h"
#include "stage/LabelTTF.h"
#include "stage/TextureCache.h"

namespace {

// Notes are put on a staff with add(), time is moved by hand, and their place, look and presence
// in the view's list are read back. makeStave() has to run first, since it opens the window and
// sets the view the other helpers use. A note added with time -1 counts as already played and
// drifts from the hit line towards the clef, while one with a later time approaches the hit line
// and waits there for its hit. Hit or drifted notes finally leave both the list and the scene.
constexpr double kFrame = 1 / 60.0;

// Records the touch events a note fires.
class TouchEventLog : public KeyLog {
public:
    std::vector<std::string> events;  // "a b c" per call
    void fireKeyTouchEvent(int a, int b, int c) override {
        events.push_back(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
    }
};

class StaveViewTest : public KeyboardTest {
protected:
    StaveView* view = nullptr;  // on the running scene

    // A staff the free-play way (spacing and note size = height / 40, full width) in `mode`.
    void makeStave(float width, float height, int mode) {
        runScene(width, height);
        // Integer division gives 12 for a height of 480 and 20 for 800. The same number serves as
        // line spacing and as note size.
        const int spacing = static_cast<int>(height) / 40;
        view = StaveView::create(spacing, spacing, static_cast<int>(width), mode);
        ASSERT_NE(view, nullptr);
        view->setPosition(0, 0.6f * height);
        // The scene holds the view from here on. Calling makeStave() again replaces the pointer,
        // so a test that loops over modes works on a new staff each time.
        scene->addChild(view);
    }

    // The scene's calls for `count` frames of dt.
    void step(int count, double dt = kFrame) {
        // Both updates run once a frame with the same dt, the staff before its notes.
        for (int i = 0; i < count; ++i) {
            view->updateStaveDeltaTime(dt);
            view->updateAllNoteSprites(dt);
        }
    }

    // The time is in milliseconds on the staff's clock.
    StaveNoteSprite* add(int note, int timeMs, int style = 0, const std::string& lyric = "") {
        return view->addNote(note, 0, timeMs, style, lyric);
    }

    // Textures are compared by pointer, which works as long as the cache gives one texture per
    // picture name. A null sprite counts as not showing the picture.
    static bool shows(MySpriteEx* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() == stage::TextureCache::shared()->addImage(picture);
    }
};

struct Geometry {
    float width, height;       // window
    int spacing, baseY, hitX;  // staff metrics
    float speed;               // px per ms
    stage::Vec2 note72;        // where a played 72 is written
};

TEST_F(StaveViewTest, FreePlayGeometryAndDriftAtBothSizes) {
    // At 800 x 480 the spacing of 12 puts the base line at 5 x 12 = 60 and note 72 half a spacing
    // above it at 66; middle C is at 60 - 66 = -6. The hit line stands at 0.8 of the width, 640,
    // and the speed covers the width less 10 points in 7000 ms. The second row follows the same
    // rules with spacing 20.
    const Geometry table[] = {
        {800, 480, 12, 60, 640, 790 / 7000.0f, {640, 66}},
        {480, 800, 20, 100, 384, 470 / 7000.0f, {384, 110}},
    };
    for (const Geometry& g : table) {
        SCOPED_TRACE(g.width);
        makeStave(g.width, g.height, StaveView::kFreePlay);
        EXPECT_EQ(view->getLineSpacing(), g.spacing);
        EXPECT_EQ(view->getBaseY(), g.baseY);
        EXPECT_EQ(view->getHitX(), g.hitX);
        EXPECT_EQ(view->getSpanMs(), 7000);
        EXPECT_FLOAT_EQ(view->getSpeed(), g.speed);
        EXPECT_EQ(view->getContentSize().height, 16 * g.spacing);
        StaveNoteSprite* note = add(72, -1);
        ASSERT_NE(note, nullptr);
        // The time of -1 makes the note hit from the start and puts it right on the hit line.
        EXPECT_TRUE(note->isHit());
        EXPECT_EQ(note->getPosition(), g.note72);
        // Middle C sits five and a half spacings under the middle line.
        EXPECT_FLOAT_EQ(add(60, -1)->getPosition().y, static_cast<int>(g.baseY - 5.5 * g.spacing));
        step(60);
        // Sixty frames are one second, about 113 points at the wide size, so the note is near x =
        // 527.
        EXPECT_NEAR(note->getPosition().x, g.hitX - 1000 * g.speed, 1.5);
        EXPECT_EQ(note->getPosition().y, g.note72.y);
        // It leaves once past the middle of the clef.
        step(60 * 7);
        EXPECT_TRUE(view->getNotes().empty());
        // The note is still read after it has left the list, so leaving must not destroy it at
        // once.
        EXPECT_EQ(note->getParent(), nullptr);
    }
}

TEST_F(StaveViewTest, PicturesAndTintsByStyleAndPitch) {
    struct Case {
        int mode, note, style;
        const char* picture;
        stage::Color3B colour;
        uint8_t opacity;
    };
    // With d as the distance from note 40, green is 255 - 4d and blue is 6d. Note 60 has d = 20,
    // giving 175 and 120; note 35 has d = 5, giving 235 and 30. Note 110 has d = 70: green -25
    // becomes 231 and blue 420 becomes 164. Style 1 changes the picture of note 60 but not its
    // tint, and style 2 gives plain green at opacity 90 instead of the pitch tint.
    const Case table[] = {
        {StaveView::kGame, 60, 0, "note_1_4_down_blur.png", {255, 175, 120}, 255},
        {StaveView::kGame, 72, 0, "note_1_4_up_blur.png", {255, 127, 192}, 255},
        {StaveView::kGame, 60, 1, "note_1_4_up_blur.png", {255, 175, 120}, 255},
        {StaveView::kGame, 80, 2, "note_1_4_down_blur.png", {0, 255, 0}, 90},
        // Each tint component wraps modulo 256.
        {StaveView::kGame, 110, 0, "note_1_4_up_blur.png", {255, 231, 164}, 255},
        {StaveView::kDrums, 49, 0, "crambal128_closed_hihat.png", {255, 219, 54}, 255},
        {StaveView::kDrums, 35, 0, "drum128_bass2.png", {255, 235, 30}, 255},
        {StaveView::kDrums, 60, 0, "drum128.png", {255, 175, 120}, 255},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.picture + std::to_string(c.note));
        makeStave(800, 480, c.mode);
        // The note lies 3000 ms ahead and the staff is never stepped, so this is its look at
        // creation.
        StaveNoteSprite* note = add(c.note, 3000, c.style);
        EXPECT_TRUE(shows(note->getNoteSprite(), c.picture));
        const stage::Color3B colour = note->getNoteSprite()->getColor();
        EXPECT_EQ(colour.r, c.colour.r);
        EXPECT_EQ(colour.g, c.colour.g);
        EXPECT_EQ(colour.b, c.colour.b);
        EXPECT_EQ(note->getNoteSprite()->getOpacity(), c.opacity);
    }
}

TEST_F(StaveViewTest, DrumRowsSitOnTheirLines) {
    makeStave(800, 480, StaveView::kDrums);
    // Drum notes travel the other way from free-play notes, and their span is 4000 ms instead of
    // 7000.
    EXPECT_EQ(view->getDirection(), -1);
    EXPECT_EQ(view->getSpanMs(), 4000);
    const int s = view->getLineSpacing();
    // Each pair is a note and its row in spacings from the base line: with a spacing of 12, note
    // 49 sits at 60 + 48 = 108 and note 36 at 60 - 36 = 24. Note 61 sits on the base line itself.
    const std::pair<int, int> rows[] = {{49, 4}, {35, -2}, {36, -3}, {40, -1},
                                        {43, 1}, {47, 2},  {50, 3},  {61, 0}};
    for (auto [note, row] : rows)
        EXPECT_EQ(add(note, 2000)->getPosition().y, view->getBaseY() + row * s) << note;
    // A coming drum note starts before the hit line, on the side the notes come from.
    EXPECT_LT(add(38, 2000)->getPosition().x, view->getHitX());
}

TEST_F(StaveViewTest, ComingNotesArriveOnTimeWithoutRushingAndFadeAfterTheirHit) {
    const struct {
        int mode;
        float width, height;
        int aheadMs;  // how early the note is added
        float cap;    // fastest approach, in stave speeds
    } table[] = {
        {StaveView::kGame, 800, 480, 2000, 1.5f},
        // At 800 wide a drum note needs 3.3 px a frame: whole-pixel steps would fall behind.
        {StaveView::kDrums, 800, 480, 3000, 1.05f},
        {StaveView::kDrums, 480, 800, 3000, 1.05f},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::to_string(c.mode) + " at " + std::to_string(int(c.width)));
        makeStave(c.width, c.height, c.mode);
        // Speed is signed by direction and negative for drums, so its size is taken before it is
        // compared with distances moved.
        const float speed = std::abs(view->getSpeed());
        StaveNoteSprite* note = add(40, c.aheadMs);
        // The signed speed places the note on the side it comes from, cut to a whole pixel.
        EXPECT_EQ(note->getPosition().x, static_cast<int>(view->getHitX() + c.aheadMs * view->getSpeed()));
        float x = note->getPosition().x;
        float fastest = 0;
        // The clock is a sum of 1/60 s steps and can end a hair short of the due time. Without the
        // small margin the loop could run one frame too many.
        while (view->getClock() < c.aheadMs / 1000.0 - 1e-9) {
            step(1);
            fastest = std::max(fastest, std::abs(x - note->getPosition().x));
            x = note->getPosition().x;
        }
        // Speed is in pixels per millisecond, so 1000 x kFrame turns it into pixels per frame. For
        // drums at 800 wide the limit is about 3.3 x 1.05 = 3.5, which a 4-pixel jump would break.
        EXPECT_LE(fastest, c.cap * speed * 1000 * kFrame + 0.01f);
        // Arrival has to be exact, not just close, although the start was cut to a whole pixel.
        EXPECT_EQ(note->getPosition().x, view->getHitX());
        step(30);
        EXPECT_EQ(note->getPosition().x, view->getHitX()) << "an unhit note waits after its time";
        // The note is found by its number together with the time it was added for, so both must
        // match the add() call.
        view->hitNote(40, c.aheadMs, 500);
        ASSERT_TRUE(note->isHit());
        step(36);  // 0.6 s: swollen, faded out
        EXPECT_EQ(note->getNoteSprite()->getOpacity(), 0);
        // Scale times content height is the drawn height, which has swollen to 3.4 note sizes.
        EXPECT_NEAR(note->getNoteSprite()->getScaleY() * note->getNoteSprite()->getContentSize().height,
                    3.4 * note->getNoteSize(), 1);
        // A note that has faded out stays in the list a little longer: at 36 frames it is there,
        // and at 43 frames, about 0.717 s, it is gone.
        EXPECT_EQ(view->getNotes().count(), 1u);
        step(7);  // past 0.7 s
        EXPECT_TRUE(view->getNotes().empty());
    }
}

TEST_F(StaveViewTest, FreePlayFadeNearTheClefStaysInAByte) {
    makeStave(800, 480, StaveView::kFreePlay);
    const int cw = view->getClefWidth();
    ASSERT_GT(cw, 8);
    // The half width is an integer division, as in the expected opacity below; an odd width would
    // otherwise shift the two against each other.
    const float middle = view->getClefX() + cw / 2;
    // Distances from the clef's middle, in clef widths, and the opacity wanted there.
    const std::pair<float, int> table[] = {{0.9f, 255}, {0.75f, 255}, {0.25f, 127}, {1.5f, 255}};
    for (auto [widths, opacity] : table) {
        SCOPED_TRACE(widths);
        view->removeAllNotes();
        StaveNoteSprite* note = add(72, -1);
        // One long step carries the note from the hit line to the wanted place: the distance
        // divided by the speed in pixels per second.
        const double seconds = (view->getHitX() - (middle + widths * cw)) / (1000 * view->getSpeed());
        step(1, seconds);
        const int distance = static_cast<int>(note->getPosition().x - middle);
        EXPECT_NEAR(distance, widths * cw, 2);
        // The expected fade is worked out from where the note really stopped, since that may be up
        // to 2 points off the wanted distance.
        EXPECT_NEAR(note->getNoteSprite()->getOpacity(), opacity == 127 ? distance * 255 / (cw / 2) : opacity,
                    1);
    }
    // A clef a point wide has no half to fade over.
    view->setClefWidth(1);
    view->removeAllNotes();
    StaveNoteSprite* note = add(72, -1);
    // The step stops the note half a point right of the clef's left edge. With a width of 1 the
    // integer half is 0, so the fade must not divide by it, and the note stays opaque.
    step(1, (view->getHitX() - view->getClefX() - 0.5) / (1000 * view->getSpeed()));
    EXPECT_EQ(note->getNoteSprite()->getOpacity(), 255);
}

TEST_F(StaveViewTest, TouchSquareIsCentredAndClearedNotesAreNotFound) {
    makeStave(800, 480, StaveView::kGame);
    StaveNoteSprite* note = add(72, 3000);
    const stage::Vec2 at = note->getPosition();
    const int half = note->getNoteSize() / 2;
    struct Probe {
        float dx, dy;
        bool inside;
    };
    // One point inside each of the four edges counts as a touch, and two points past the top or
    // left edge does not. The probe at twice the half size would be inside if the square began at
    // the note's position instead of being centred on it.
    const Probe probes[] = {{0, 0, true},           {0, half - 1.0f, true},  {0, 1.0f - half, true},
                            {half - 1.0f, 0, true}, {0, half + 2.0f, false}, {0, 2.0f * half, false},
                            {1.0f - half, 0, true}, {-half - 2.0f, 0, false}};
    for (const Probe& p : probes) {
        const stage::Vec2 point(at.x + p.dx, at.y + p.dy);
        EXPECT_EQ(note->isHitInSrite(point.x, point.y), p.inside) << p.dx << "," << p.dy;
        // The view's search takes an array of touches and its length, and must agree with the
        // note's own test for each probe.
        EXPECT_EQ(view->getHitInSideNextNote(&point, 1) == note, p.inside);
    }
    EXPECT_TRUE(view->hitCloestNoteInStaveView(at));
    view->removeAllNotes();
    EXPECT_TRUE(view->getNotes().empty());
    EXPECT_EQ(note->getParent(), nullptr);
    EXPECT_FALSE(view->isHitInSideNextNote(&at, 1));
    EXPECT_FALSE(view->hitCloestNoteInStaveView(at));
    // The number and time match the cleared note exactly, so a stale entry would be hit here.
    view->hitNote(72, 3000, 0);
    EXPECT_FALSE(note->isHit());
    // Nothing is checked after these frames; they show that updating works with an empty list.
    step(5);
}

TEST_F(StaveViewTest, HintsGrowTowardTheNoteTimeAtItsKey) {
    makeStave(800, 480, StaveView::kGame);
    StaveNoteSprite* unlinked = add(72, 500);
    step(1);
    EXPECT_EQ(unlinked->getHintSprite(), nullptr) << "no keyboard, no hint";
    view->removeAllNotes();

    keyboard = PianoKeyboard::create();
    keyboard->setKeyboardRectEx(stage::Rect(400, 84, 800, 168), 22, 66);
    scene->addChild(keyboard);
    settle();
    view->setKeyboard(keyboard);
    PianoKey* key = keyboard->getKeyByNote(72);
    ASSERT_NE(key, nullptr);
    const stage::Vec2 keyAt = keyboard->getKeyPositionByNote(72);
    // The key's place is in keyboard coordinates and the hint's in staff coordinates, so the point
    // goes through world space. The target lies a quarter of the key's height below the key's
    // position.
    const stage::Vec2 expected = view->convertToNodeSpace(
        keyboard->convertToWorldSpace({keyAt.x, keyAt.y - key->getActualHeightF() / 4}));
    // Milliseconds before the note, and the star's opacity and scale then.
    const struct {
        int t;
        int opacity;
        float scale;
    } table[] = {{999, 0, 0.4f}, {500, 90, 0.7f}, {0, 180, 1.0f}, {-100, 198, 1.06f}};
    view->setCurrentPlayTime(5);  // a note 100 ms late must not have a negative time
    for (const auto& row : table) {
        SCOPED_TRACE(row.t);
        view->removeAllNotes();
        // The time is counted from the present clock, so each row's distance to the note stays
        // right whatever the clock says.
        StaveNoteSprite* note = add(72, static_cast<int>(view->getClock() * 1000) + row.t);
        // A step of zero length updates the hint without moving the clock, so the time left is
        // exactly the row's value.
        step(1, 0);
        ASSERT_NE(note->getHintSprite(), nullptr);
        EXPECT_EQ(note->getHintSprite()->getOpacity(), row.opacity);
        EXPECT_NEAR(note->getHintSprite()->getScaleX(), row.scale, 1e-4);
        EXPECT_NEAR(note->getHintSprite()->getPosition().x, expected.x, 0.01);
        EXPECT_NEAR(note->getHintSprite()->getPosition().y, expected.y, 0.01);
    }
    // Too early, and a note no key plays.
    StaveNoteSprite* early = add(72, static_cast<int>(view->getClock() * 1000) + 1500);
    // Note 20 is only 200 ms away, near enough for a hint, so the missing key is what prevents it.
    StaveNoteSprite* keyless = add(20, static_cast<int>(view->getClock() * 1000) + 200);
    step(1);
    EXPECT_EQ(early->getHintSprite(), nullptr);
    EXPECT_EQ(keyless->getHintSprite(), nullptr);
}

TEST_F(StaveViewTest, HitShowsTheLyricAndSelfHitNotesHitThemselves) {
    makeStave(800, 480, StaveView::kGame);
    StaveNoteSprite* sung = add(67, 100, 0, "la");
    StaveNoteSprite* self = add(64, 100, StaveNoteSprite::kSelfHit);
    ASSERT_NE(sung->getLyricLabel(), nullptr);
    EXPECT_EQ(sung->getLyricLabel()->getOpacity(), 0);
    // Seven frames are about 117 ms, past the time of both notes. The self-hit one has marked
    // itself, while the other waits for hitNote().
    step(7);
    EXPECT_TRUE(self->isHit());
    EXPECT_FALSE(sung->isHit());
    view->hitNote(67, 100, 0);
    EXPECT_EQ(sung->getLyricLabel()->getOpacity(), 255);
}

TEST_F(StaveViewTest, ArmedNoteFiresItsTouchEventAfterTenMilliseconds) {
    makeStave(800, 480, StaveView::kGame);
    TouchEventLog events;
    view->setDelegate(&events);
    StaveNoteSprite* note = add(70, 3000);
    note->fireNoteWithDelay(250);
    // The event comes from updateStaveDeltaTime() alone; the notes' own update isn't called in
    // this test.
    view->updateStaveDeltaTime(0.005);
    EXPECT_TRUE(events.events.empty());
    // The total is now 13 ms. The 250 passed when arming is therefore not the wait before the
    // event.
    view->updateStaveDeltaTime(0.008);
    EXPECT_EQ(events.events, std::vector<std::string>{"1 70 0"});
    // An armed note fires once, so later updates add no further event.
    view->updateStaveDeltaTime(0.05);
    EXPECT_EQ(events.events.size(), 1u);
}

TEST_F(StaveViewTest, GuitarModeMovesOnlyTheKeysThatExist) {
    makeStave(800, 480, StaveView::kGuitar);
    keyboard = PianoKeyboard::create();
    scene->addChild(keyboard);
    // Handing over a keyboard without keys has to be harmless.
    view->setKeyboard(keyboard);  // no keys yet
    keyboard->setViolinLayout(stage::Rect(400, 120, 800, 240), {}, false);
    settle();
    const auto& keys = *keyboard->getKeys();
    ASSERT_GE(keys.count(), 4u);
    // The keyboard is handed over again because its keys didn't exist the first time, and it is
    // this call that lines them up with the staff.
    view->setKeyboard(keyboard);
    const int s = view->getLineSpacing();
    // The layout may have fewer than six keys, so the loop stops at the real count. With a base of
    // 60 and a spacing of 12 the keys stand at 108, 96, 84 and so on downwards.
    for (size_t i = 0; i < std::min<size_t>(6, keys.count()); ++i)
        EXPECT_EQ(keys[i]->getKeyPosition(),
                  stage::Vec2(400, view->getBaseY() + 4 * s - static_cast<int>(i) * s));
}

}  // namespace
