// The instrument layouts: key sets, where keys stand at both window sizes, zones through touches,
// stop lines, the layout cycles and replacing a layout mid fly-in.
#include <gtest/gtest.h>

#include "KeyboardTestSupport.h"
#include "MyButton.h"
#include "MySpriteEx.h"
#include "stage/Sprite.h"
#include "stage/TextureCache.h"

using Calls = std::vector<std::string>;

namespace {

// Keyboard rectangles (centre and size) of the free-play and game screens at one window size.
struct Screen {
    float width, height;  // window
    stage::Rect guitar;   // free play, guitars
    stage::Rect square;   // free play, harp, zither, drum kit, ocarina style; portrait flutes
    stage::Rect flute;    // free play, flutes
    stage::Rect play;     // game mode, one-octave keys
    // Where keys stand: guitar's E4 string, harp's and zither's 60, the snare, flute and ocarina 72
    // and 73, the game's 72 and 73.
    stage::Vec2 guitarTop, harpLow, zitherLow, snare, flute72, flute73, ring72, ring73, play72, play73;
    stage::Vec2 guitarStop, playStop;  // stop lines
};

// Filled by position, so the order of values must follow the fields of the struct. The numbers
// come from the rectangles: the guitar spans x 48 to 432, its six strings are 64 wide, and the
// sixth stands at 48 + 5.5 * 64 = 400. The harp's 21 strings get 480 / 21 = 22 whole points each,
// which puts the first at 11. The zither's first of 15 strings hangs half of 32 under the top
// edge, 640 - 16 = 624. The stop lines are the guitar's bottom edge, 340 - 255 = 85, and 20 points
// above the play keys, 240 + 20 = 260.
const Screen kPortrait{480,
                       800,
                       {240, 340, 384, 510},
                       {240, 400, 480, 480},
                       {240, 400, 480, 480},
                       {240, 120, 480, 240},
                       {400, 340},
                       {11, 400},
                       {240, 624},
                       {240, 302.5f},
                       {121, 220},
                       {44, 281},
                       {81, 266},
                       {107, 345},
                       {480 / 14.0f, 120},
                       {480 / 7.0f, 174},
                       {240, 85},
                       {240, 260}};
// Here the guitar strings lie across the window: the area spans y 60 to 660, each string takes
// 100, and E4 is the highest at 60 + 5.5 * 100 = 610. The guitar's stop line is therefore an x,
// the right edge at 690 + 490 = 1180. The gap of 20 above the play keys grows by 5 / 3.
const Screen kLandscape{1280,
                        800,
                        {690, 360, 980, 600},
                        {640, 340, 1280, 680},
                        {640, 400, 1280, 800},
                        {640, 160, 1280, 320},
                        {690, 610},
                        {30, 340},
                        {640, 657},
                        {640, 380},
                        {442, 100},
                        {314, 202},
                        {214, 142},
                        {285, 355},
                        {1280 / 14.0f, 160},
                        {1280 / 7.0f, 232},
                        {1180, 360},
                        {640, 160 + 160 + 20 * 5 / 3.0f}};

}  // namespace

// Each TEST_P on this fixture runs once per Screen, so expectations have to come from GetParam()
// or be worked out from its rectangles, not written for one window size.
class LayoutTest : public KeyboardTest, public ::testing::WithParamInterface<Screen> {
protected:
    // A keyboard for the instrument in `rect`, shown by its default layout without fly-in.
    void show(int instrument, const stage::Rect& rect) {
        // The first call builds the scene and the keyboard. Later calls in the same test keep that
        // keyboard and change the instrument, so one layout is laid over the one before it.
        if (!keyboard)
            makeKeyboard(GetParam().width, GetParam().height, instrument, rect);
        else
            AppContext::sharedContext()->setInstrument(instrument);
        // Puts the plain piano back in the new rectangle, so each layout starts from the same keys
        // whatever was shown before.
        keyboard->setKeyboardRectEx(rect, 22, 66);
        keyboard->showKeyboardDefault(rect.origin, stage::Vec2(), false);
        // 40 frames of 1/30 s, about 1.3 s, so places are read once nothing moves.
        settle();
    }

    // Where the key of that note stands.
    stage::Vec2 place(int note) const {
        // A missing key gives (-1, -1), which matches none of the expected places, so the
        // comparison fails with numbers instead of following a null pointer.
        PianoKey* key = keyboard->getKeyByNote(note);
        return key ? at(key) : stage::Vec2(-1, -1);
    }
};

// The tolerance of 0.01 absorbs float rounding in places such as 480 / 14, while a shift of a
// single point still fails.
static void expectNear(stage::Vec2 actual, stage::Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << "x";
    EXPECT_NEAR(actual.y, expected.y, 0.01) << "y";
}

// Walks one keyboard through the free-play layouts, then the game layout, then back to the guitar,
// so it also covers places left over from an earlier layout.
TEST_P(LayoutTest, KeysStandWhereTheirLayoutPutsThem) {
    const Screen& screen = GetParam();
    struct Case {
        int instrument;        // shown
        stage::Rect rect;      // in
        int note;              // key
        stage::Vec2 expected;  // its place
    };
    // Flute and ocarina appear twice, once for the white key 72 and once for the black key 73,
    // because black keys are placed by their own rule.
    const Case cases[] = {
        {24, screen.guitar, 76, screen.guitarTop},  {46, screen.square, 60, screen.harpLow},
        {108, screen.square, 60, screen.zitherLow}, {128, screen.square, 38, screen.snare},
        {131, screen.flute, 72, screen.flute72},    {131, screen.flute, 73, screen.flute73},
        {135, screen.square, 72, screen.ring72},    {135, screen.square, 73, screen.ring73},
    };
    for (const Case& c : cases) {
        // Names the instrument in a failure message, which the line number alone can't do inside
        // the loop.
        SCOPED_TRACE(c.instrument);
        show(c.instrument, c.rect);
        expectNear(place(c.note), c.expected);
        // The place the key reports and the place of its picture must agree, or a finger would
        // have to land beside what the player sees.
        expectNear(keyboard->getKeyByNote(c.note)->getKeySprite()->getPosition(), c.expected);
    }
    // No settle() is needed here: without a fly-in the keys stand in place as soon as the call
    // returns.
    keyboard->setPianoPlayLayout(screen.play, stage::Vec2(), false);
    expectNear(place(72), screen.play72);
    expectNear(place(73), screen.play73);
    expectNear(keyboard->getKeyBoardStopLine(), screen.playStop);
    // Returning to the guitar shows that the stop line belongs to the layout and doesn't stay
    // where the game keys put it.
    show(24, screen.guitar);
    expectNear(keyboard->getKeyBoardStopLine(), screen.guitarStop);
}

TEST_P(LayoutTest, StringsRunAlongTheLongSideWithZonesAlongThem) {
    const Screen& screen = GetParam();
    show(24, screen.guitar);
    const bool landscape = screen.width > screen.height;
    PianoKey* top = keyboard->getKeyByNote(76);
    // The style tells the two directions apart: 2 for strings lying across a landscape window, 1
    // for upright ones in portrait.
    EXPECT_EQ(top->getKeyStyle(), landscape ? 2 : 1);
    EXPECT_EQ(top->areZonesVertical(), !landscape);
    EXPECT_EQ(top->getZoneCount(), 8);
    // A lying string is as wide as the whole area, 980. An upright one gets a sixth of it, 384 / 6
    // = 64.
    EXPECT_EQ(top->getActualWidth(),
              landscape ? int(screen.guitar.size.width) : int(screen.guitar.size.width / 6));
    // Fret zones stand at their eighth of the string: the E4 string's fourth zone sounds 79.
    const stage::Vec2 fret = keyboard->getNotePosition(79);
    // 79 is three semitones above 76, so it belongs to zone index 3, whose middle is 3.5 zones
    // from the string's start. Zone lengths are cut to whole points: for 980 points a zone is 122,
    // not 122.5, and the middle lies 427 from the left edge. Without the same int casts the
    // expected value would be off by more than 0.01.
    const stage::Rect rect = top->getRect();
    if (landscape)
        EXPECT_NEAR(fret.x, int(rect.minX()) + int(rect.size.width / 8) * 3.5f, 0.01);
    else
        EXPECT_NEAR(fret.y, int(rect.minY()) + int(rect.size.height / 8) * 3.5f, 0.01);
}

INSTANTIATE_TEST_SUITE_P(BothSizes, LayoutTest, ::testing::Values(kPortrait, kLandscape),
                         [](const auto& info) {
                             // Names the runs by shape. GoogleTest accepts just letters, digits
                             // and underscores here, and the names must differ between the
                             // parameters.
                             return info.param.width > info.param.height ? "landscape" : "portrait";
                         });

struct KeySetCase {
    int instrument;       // shown by default
    size_t keys;          // expected keys
    int white;            // expected white keys
    int lowest, highest;  // expected note range
};

// Goes through the instruments on a single keyboard without settle(), since key counts and note
// ranges don't depend on where a fly-in has got to.
TEST_F(KeyboardTest, EachInstrumentShowsItsKeySet) {
    makePortrait();
    // For chromatic sets the columns check each other: 47 to 83 is 83 - 47 + 1 = 37 keys, and 70
    // to 85 is 16. Strings and drums skip notes, so their count is smaller than the range, and
    // each of them counts as white.
    const KeySetCase cases[] = {
        {0, 37, 22, 47, 83},  {24, 6, 6, 52, 76},    {26, 6, 6, 52, 76},   {133, 4, 4, 60, 81},
        {46, 21, 21, 60, 95}, {108, 15, 15, 60, 93}, {128, 9, 9, 35, 50},  {131, 12, 7, 72, 83},
        {137, 12, 7, 72, 83}, {132, 12, 7, 72, 83},  {139, 12, 7, 72, 83}, {140, 16, 9, 70, 85},
    };
    const stage::Rect rect(240, 400, 480, 480);
    for (const KeySetCase& c : cases) {
        SCOPED_TRACE(c.instrument);
        AppContext::sharedContext()->setInstrument(c.instrument);
        keyboard->setKeyboardRectEx(rect, 22, 66);
        keyboard->showKeyboardDefault(rect.origin, stage::Vec2(), false);
        EXPECT_EQ(keyboard->getKeys()->count(), c.keys);
        EXPECT_EQ(keyboard->getWhiteKeyCount(), c.white);
        EXPECT_EQ(keyboard->getMinNote(), c.lowest);
        EXPECT_EQ(keyboard->getMaxNote(), c.highest);
    }
    // An instrument without a layout leaves the keys as they are.
    AppContext::sharedContext()->setInstrument(7);
    // setKeyboardRectEx() is left out on purpose, as it would lay out the plain piano. The 16 keys
    // are those of instrument 140, the last case above.
    keyboard->showKeyboardDefault(rect.origin, stage::Vec2(), false);
    EXPECT_EQ(keyboard->getKeys()->count(), 16u);
}

// Sprites share one position, the ring's centre, and differ by rotation. The checks therefore look
// at angles and at the aim point, not at the key positions.
TEST_F(KeyboardTest, TheRingTurnsSixteenDegreesAWhiteKey) {
    makeKeyboard(480, 800, 0, stage::Rect(240, 256, 480, 288));
    const stage::Vec2 centre(240, 500);
    keyboard->showKeyboardDefault(centre, stage::Vec2(0, 0), false);
    // For instrument 0 in this window the default arrangement is number 1, the ring; the cycle at
    // the end starts from it.
    EXPECT_EQ(keyboard->getLayoutIndex(), 1);
    settle();
    PianoKey* lowest = keyboard->getKeyByNote(47);
    PianoKey* highest = keyboard->getKeyByNote(83);
    PianoKey* black = keyboard->getKeyByNote(49);  // between the second and third white keys
    EXPECT_EQ(lowest->getKeySprite()->getRotation(), 0);
    // The first of 22 white keys stands at 0, so the last is at 21 * 16 = 336 degrees. A full 22 *
    // 16 is 352, hence the gap of 8.
    EXPECT_EQ(highest->getKeySprite()->getRotation(), 21 * 16);  // 8 degrees left empty
    // White keys 48 and 50 stand at 16 and 32 degrees; the black key between them gets 24.
    EXPECT_EQ(black->getKeySprite()->getRotation(), 2 * 16 - 8);
    EXPECT_EQ(at(highest), centre);
    // Key sizes follow the rectangle's height of 288: a white key is half of it wide, 144, and a
    // black key two thirds of it long, 192.
    EXPECT_EQ(lowest->getActualWidth(), 144);
    EXPECT_EQ(black->getActualHeight(), 192);
    // Keys hang one key height below the centre: the lowest key's aim point is straight down.
    const stage::Vec2 aim = lowest->getKeyCenterPoint();
    EXPECT_NEAR(aim.x, 240, 0.01);
    // The key reaches from 500 - 288 = 212 down to 500 - 576 = -76, and the aim point is a quarter
    // of its length above the far end, at -4. It may lie off the screen.
    EXPECT_NEAR(aim.y, 500 - 2 * 288 + 288 / 4.0f, 0.01);
    // The C labels circle 1.75 key heights out.
    const stage::Vec2 label = keyboard->getChildByTag(48)->getPosition();
    EXPECT_NEAR(label.distance(centre), 1.75f * 288, 0.5);
    // The cycle goes on through the other arrangements and back.
    for (int expected : {2, 3, 4, 5, 0, 1}) {
        // Each switch starts a fly-in and the next one comes without waiting, so keys are replaced
        // in flight. A count other than 37 would mean that keys of the previous arrangement stayed
        // or new ones got lost.
        keyboard->switchLayoutEx(centre, stage::Vec2(), true);
        EXPECT_EQ(keyboard->getLayoutIndex(), expected);
        EXPECT_EQ(keyboard->getKeys()->count(), 37u);
    }
}

TEST_F(KeyboardTest, TheDrumKitStaysOnItsPads) {
    makePortrait(128);
    // The first round replaces the plain piano, the second replaces the kit by itself; both must
    // end with the same nine pads at index 0.
    for (int round = 0; round < 2; ++round) {
        keyboard->switchLayoutEx(stage::Vec2(), stage::Vec2(), false);
        EXPECT_EQ(keyboard->getKeys()->count(), 9u);
        EXPECT_EQ(keyboard->getLayoutIndex(), 0);
    }
    settle();
    PianoKey* crash = keyboard->getKeyByNote(49);
    EXPECT_EQ(crash->getUpPicture(), "crambal128_closed_hihat.png");
    EXPECT_TRUE(crash->isTintOnPress());
    EXPECT_EQ(crash->getKeySprite()->getOpacity(), 180);
    EXPECT_EQ(keyboard->getKeyByNote(35)->getUpPicture(), "drum128_bass2.png");
    EXPECT_EQ(keyboard->getKeyByNote(46)->getUpPicture(), "crambal128_open_hihat.png");
}

// Zones through the real dispatcher: where on a string the finger lands decides the note.
TEST_F(KeyboardTest, FingersSoundTheZoneTheyLandOn) {
    makeKeyboard(1280, 800, 24, stage::Rect(690, 360, 980, 600));
    keyboard->setGuitartLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    settle();
    const stage::Rect top = keyboard->getKeyByNote(76)->getRect();
    // One point past three eighths of the string falls into zone index 3, so the finger sounds 76
    // + 3 = 79.
    tap({top.minX() + top.size.width * 3 / 8 + 1, top.midY()});
    // The two reports differ by design of the keys: down carries the note of the zone, up carries
    // the string's own note.
    EXPECT_EQ(log.take(), (Calls{"down 79", "up 76"}));

    const stage::Rect square(640, 340, 1280, 680);
    AppContext::sharedContext()->setInstrument(46);
    keyboard->setHarpLayout(square, stage::Vec2(), false);
    settle();
    const stage::Rect harp = keyboard->getKeyByNote(64)->getRect();
    // The upper end of a harp string sounds a semitone higher, 65, and the lower end the string's
    // own 64.
    tap({harp.midX(), harp.maxY() - 10});
    tap({harp.midX(), harp.minY() + 10});
    EXPECT_EQ(log.take(), (Calls{"down 65", "up 64", "down 64", "up 64"}));

    AppContext::sharedContext()->setInstrument(108);
    keyboard->setZitherLayout(square, stage::Vec2(), false);
    settle();
    const stage::Rect zither = keyboard->getKeyByNote(67)->getRect();
    // On the zither the left end sounds a semitone lower, 66, and the right end the string's own
    // 67.
    tap({zither.minX() + 10, zither.midY()});
    tap({zither.maxX() - 10, zither.midY()});
    EXPECT_EQ(log.take(), (Calls{"down 66", "up 67", "down 67", "up 67"}));

    keyboard->setGuitarPlayLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    settle();
    PianoKey* bottom = keyboard->getKeyByNote(76);
    // This is the reverse of the landscape free-play guitar, where 76 is the highest string.
    EXPECT_LT(at(bottom).y, at(keyboard->getKeyByNote(52)).y);  // 76 at the bottom
    const stage::Rect low = bottom->getRect();
    // Touch and release are split here to look at the state in between: near the right end the
    // string is pressed, yet no down note is reported. The release still reports the string.
    fingers()->touchesBegan(1, low.maxX() - 5, low.midY());
    EXPECT_TRUE(bottom->isPressed());
    EXPECT_TRUE(log.calls.empty());
    fingers()->touchesEnded(1, low.maxX() - 5, low.midY());
    EXPECT_EQ(log.take(), (Calls{"up 76"}));
}

TEST_F(KeyboardTest, ReleasingAFretNoteLiftsTheStringItPressed) {
    makeKeyboard(480, 800, 24, stage::Rect(240, 340, 384, 510));
    keyboard->setGuitartLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    // No key has note 79 of its own, so both calls must resolve it to the string of 76. If only
    // the press did, the string would stay down. The log stays empty because presses made by note
    // don't go to the delegate.
    keyboard->pressKeyByNote(79, 7, 0);
    PianoKey* top = keyboard->getKeyByNote(76);
    EXPECT_TRUE(top->isPressed());
    keyboard->releaseKeyByNote(79, 7);
    EXPECT_FALSE(top->isPressed());
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(KeyboardTest, NewKeysStartAtBaseZeroWhileTheButtonsKeepTheOctave) {
    makeKeyboard(480, 800, 140, stage::Rect(240, 256, 480, 288));
    keyboard->setAccordionLayout(keyboard->getKeyboardRect(), stage::Vec2(), false);
    keyboard->playCommand(102, -1);
    // The accordion's lowest key is 70, and one octave down makes it 70 - 12 = 58.
    EXPECT_EQ(keyboard->getKeys()->at(0)->getNote(), 58);
    AppContext::sharedContext()->setInstrument(131);
    keyboard->setFluteLayout(stage::Rect(240, 400, 480, 480), stage::Vec2(), false);
    // The flute's new keys must be found by their plain notes, so they start at base 0, although
    // the keyboard itself still remembers -1.
    EXPECT_EQ(keyboard->getKeyByNote(72)->getNoteBase(), 0);
    EXPECT_EQ(keyboard->getNoteBase(), -1);
    // The cache hands out one texture per file, so comparing pointers tells which picture a button
    // wears.
    stage::Texture2D* green = stage::TextureCache::shared()->addImage("ball_green128.png");
    EXPECT_EQ(keyboard->getNoteBaseButton(1)->getBackground()->getTexture(), green);  // "C3"
    EXPECT_NE(keyboard->getNoteBaseButton(2)->getBackground()->getTexture(), green);
}

TEST_F(KeyboardTest, KeysReplacedMidFlightAreFreed) {
    makeKeyboard(480, 800, 24, stage::Rect(240, 340, 384, 510));
    keyboard->setGuitartLayout(keyboard->getKeyboardRect(), stage::Vec2(0, 0), true);
    // Two frames start the fly-in but are too few to end it, which the test depends on.
    frames(2);
    // The extra references keep key and sprite alive after the keyboard drops them; plain pointers
    // could dangle by the time of the checks below.
    stage::RefPtr<PianoKey> old(keyboard->getKeyByNote(52));  // the last to arrive, still flying
    stage::RefPtr<stage::Sprite> oldSprite(old->getKeySprite());
    // Stops the test if the key has already arrived, since the checks below would then prove
    // nothing about a flight.
    ASSERT_GT(oldSprite->getNumberOfRunningActions(), 0u);
    AppContext::sharedContext()->setInstrument(46);
    keyboard->setHarpLayout(stage::Rect(240, 400, 480, 480), stage::Vec2(0, 0), true);
    frames(2);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_EQ(oldSprite->getNumberOfRunningActions(), 0u);
    // A count above 1 would mean that something, such as an unfinished action or the old key list,
    // still holds the replaced key.
    EXPECT_EQ(old->referenceCount(), 1u);  // only this test holds it
    settle();
    EXPECT_EQ(keyboard->getKeys()->count(), 21u);
}
