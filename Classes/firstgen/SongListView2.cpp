// A list pane of the earlier song browser: the catalogue sections at the root, smaller rows with
// their own cell layout, and the two entries that open the app's MIDI file and web browsers.
#include "SongListView2.h"

#include <cstdio>
#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "LoadingSprite.h"
#include "MyExtAPIs.h"
#include "MySpriteEx.h"
#include "SongItem.h"
#include "SongListCenter.h"
#include "stage/LabelTTF.h"
#include "stage/TableViewCell.h"

namespace {

// Draws the rows of a song list by the kind of entry they hold, with fillCell choosing between
// header, more, album and song layouts. Positions are fractions of the row's size, mostly cut to
// whole numbers, so the layouts scale with the row. Choosing a row goes to the base class unless
// the entry's id names one of the app's MIDI browsers, which is then opened in place of a list.
constexpr int kMoreAction = 1;
constexpr int kHeaderAction = 2;
// Shades take this order and pictures the next one up, so an icon is not covered by the shade of
// its row.
constexpr int kBackgroundZ = 2;
// Marks the title label in each of the four layouts, so that it can be found among the cell's
// children.
constexpr int kTitleTag = 1;
constexpr int kShadeOpacity = 128;
const stage::Color3B kHeaderColour{255, 255, 255};
const stage::Color3B kAlbumColour{0, 255, 255};
const stage::Color3B kSongColour{255, 255, 0};
const stage::Color3B kNoteColour{200, 200, 200};

// Which of the app's browsers an entry opens: 0 the file browser, 1 the web browser, -1 none.
int midiBrowserOf(const SongItem* entry) {
    // The ids count only on album entries; a song carrying one of them is treated as a song.
    if (!SongListViewEx2::isAlbumEntry(entry)) return -1;
    if (entry->getSongId() == "midifilebrowser.pls") return 0;
    if (entry->getSongId() == "midiwebbrowser.pls") return 1;
    return -1;
}

// The picture stretched to width x height at `at`, half transparent, behind the row's contents.
void addShade(stage::Node* cell, const char* file, int width, int height, const stage::Vec2& at) {
    MySpriteEx* shade = MySpriteEx::create(file);
    // A missing picture costs the row its shade and nothing else.
    if (!shade) return;
    shade->setSize(width, height);
    shade->setOpacity(kShadeOpacity);
    shade->setPosition(at);
    cell->addChild(shade, kBackgroundZ);
}

// The picture fitted to `height` at `at`, if it exists.
void addFitted(stage::Node* cell, const char* file, int height, const stage::Vec2& at) {
    MySpriteEx* picture = MySpriteEx::create(file);
    if (!picture) return;
    picture->fitToHeight(height);
    picture->setPosition(at);
    cell->addChild(picture, kBackgroundZ + 1);
}

// The row's title size, from the list's base font size.
float titleSize(const AppUIDefinition* metrics) {
    // A base size of 20 gives titles of 18, and noteSize makes 11.6 of it for the second line.
    return static_cast<float>(metrics->cellFontSize) * 0.9f;
}

// The size of a row's second line.
float noteSize(const AppUIDefinition* metrics) {
    return static_cast<float>(metrics->cellFontSize) * 0.58f;
}

}  // namespace

SongListView2* SongListView2::create(SongItem* parent, int width, int height) {
    // setUp returns a less specific type, and the cast relies on it handing back the object made
    // here.
    return static_cast<SongListView2*>(setUp(new SongListView2(), parent, width, height));
}

SongListCenter* SongListView2::makeRootCenter() {
    return SongListCenter::create(true);
}

// Does nothing, so a list passed here stays as it is and the base class's version does not run.
void SongListView2::markAlbumList(SongList*) {}

stage::Size SongListView2::cellSizeForIndex(stage::TableView* view, unsigned row) {
    SongItem* entry = getSongItemByIndex(static_cast<int>(row));
    // Headers keep the base class's size. Other rows, including one without an entry, are half as
    // high again: a cellHeight of 40 gives 60.
    if (entry && entry->action == kHeaderAction) return SongListViewEx2::cellSizeForIndex(view, row);
    return stage::Size(view->getViewSize().width, static_cast<float>(metrics->cellHeight) * 1.5f);
}

void SongListView2::playCommand(int command, int param) {
    // Commands other than kOpenEntry are dropped without reaching the base class.
    if (command == kOpenEntry) SongListViewEx2::playCommand(command, param);
}

void SongListView2::selectSongItem(int row, int column) {
    SongItem* entry = getSongItemByIndex(row, column);
    // A missing entry counts as no browser, so the base class deals with it as with an ordinary
    // row.
    int browser = entry ? midiBrowserOf(entry) : -1;
    if (browser < 0) {
        SongListViewEx2::selectSongItem(row, column);
        return;
    }
    // The app's browser takes over; a file picked there comes back through the app's native call.
    if (releasePending()) myextapis::MyExtAPIs::openMidiBrowser(browser == 1);
}

// --- cells -----------------------------------------------------------------------------

void SongListView2::fillCell(stage::TableViewCell* cell, unsigned row, const stage::Size& size) {
    SongItem* entry = getSongItemByIndex(static_cast<int>(row));
    if (!entry) return;
    // The action is tested before the album check, so a header or more entry keeps its own layout
    // even if it would also pass as an album. Whatever is left is drawn as a song.
    if (entry->action == kHeaderAction)
        fillHeader(cell, entry, size);
    else if (entry->action == kMoreAction)
        fillMore(cell, entry, size);
    else if (isAlbumEntry(entry))
        fillAlbum(cell, entry, size);
    else
        fillSong(cell, entry, size);
}

void SongListView2::fillHeader(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size) {
    float width = size.width;
    float height = size.height;
    // Being 4 lower than the row and centred in it, the shade leaves 2 free above and below.
    addShade(cell, "selected_shadow.png", static_cast<int>(width * 0.8f), static_cast<int>(height - 4),
             {width / 2, height / 2});
    float x = static_cast<float>(static_cast<int>(width * 0.1f));
    float y = static_cast<float>(static_cast<int>(height * 0.35f));
    addFitted(cell, "star_glow_red_128.png", static_cast<int>(height * 0.6f), {x, y});
    addLabel(cell, entry->title, titleSize(metrics), kHeaderColour, {width / 2, y}, {0.5f, 0.5f})
        ->setTag(kTitleTag);
}

void SongListView2::fillMore(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size) {
    float width = size.width;
    float height = size.height;
    // A strip 4 high on the row's bottom edge, dividing it from the next row; albums and songs
    // have the same one.
    addShade(cell, "lighting_h.png", static_cast<int>(width), 4, {width / 2, 0});
    // For a row of 400 x 60 the spinner is centred at 40 + 30 = 70, and the title starts 0.8 of
    // the height further on, at 118.
    float spinnerX =
        static_cast<float>(static_cast<int>(static_cast<float>(static_cast<int>(width * 0.1f)) + height / 2));
    cell->addChild(LoadingSprite::create({spinnerX, height / 2}, static_cast<int>(height * 0.3f)),
                   kBackgroundZ + 1);
    float x = static_cast<float>(static_cast<int>(spinnerX + height * 0.8f));
    addLabel(cell, entry->title, titleSize(metrics), kAlbumColour,
             {x, static_cast<float>(static_cast<int>(height * 0.35f))})
        ->setTag(kTitleTag);
}

void SongListView2::fillAlbum(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size) {
    float width = size.width;
    float height = size.height;
    addShade(cell, "lighting_h.png", static_cast<int>(width), 4, {width / 2, 0});
    float x = static_cast<float>(static_cast<int>(width * 0.1f));
    // The height of the artist line, from which the title's is derived: in a row 60 high it is 11,
    // and the title goes to 18.75 + 22, cut to 40.
    int line = static_cast<int>(height * 0.1875f);
    float y = static_cast<float>(static_cast<int>(height * 0.3125f + 2.0f * static_cast<float>(line)));
    // An instrument of 0 or below, or one for which no icon comes back, falls back to
    // playlist.png, drawn at 0.4 of the row's height where an instrument icon gets 0.55.
    const char* icon = entry->instrument > 0 ? AppContext::getInstrumentIcon(entry->instrument) : nullptr;
    int iconHeight = static_cast<int>(height * (icon ? 0.55f : 0.4f));
    addFitted(cell, icon ? icon : "playlist.png", iconHeight, {x + static_cast<float>(iconHeight) * 0.3f, y});
    // The text is set off by the icon's height, not its width, so titles line up among rows that
    // use the same icon size: 40 + 33 = 73 in a row of 400 x 60.
    float textX = x + static_cast<float>(iconHeight);
    addLabel(cell, "  " + entry->title, titleSize(metrics), kAlbumColour, {textX, y})->setTag(kTitleTag);
    // In song test mode the artist's label is still added, but with an empty text.
    bool hidden = AppContext::sharedContext()->songTestMode;
    addLabel(cell, hidden ? "" : entry->artist, noteSize(metrics), kNoteColour,
             {textX, static_cast<float>(line)});
}

void SongListView2::fillSong(stage::TableViewCell* cell, SongItem* entry, const stage::Size& size) {
    float width = size.width;
    float height = size.height;
    addShade(cell, "lighting_h.png", static_cast<int>(width), 4, {width / 2, 0});
    float x = static_cast<float>(static_cast<int>(width * 0.1f));
    float y = static_cast<float>(static_cast<int>(height / 2));
    addLabel(cell, "- " + entry->title, titleSize(metrics), kSongColour, {x, y})->setTag(kTitleTag);
    // Placed from the right edge: in a row of 400 x 60 the picture is 20 high, at x 380 - 30 =
    // 350.
    addPicture(cell, "play2.png", static_cast<int>(height / 3),
               {static_cast<float>(static_cast<int>(width * 0.95f)) - height / 2, height / 2},
               kBackgroundZ + 1);
    // Only a status from 11 to 19 carries a level, shown less 10: 11 reads as level 1 and 19 as
    // level 9. The label comes last, so returning here leaves the rest of the row complete.
    if (entry->status < 11 || entry->status > 19) return;
    char level[32];
    std::snprintf(level, sizeof level, "[LV: %d]", entry->status - 10);
    addLabel(cell, level, noteSize(metrics), kNoteColour,
             {width * 0.65f, static_cast<float>(static_cast<int>(height * 0.1875f))});
}
