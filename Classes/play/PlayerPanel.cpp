// The duel's status box.
#include "PlayerPanel.h"

#include <string>

#include "AppContext.h"
#include "AppUIDefinition.h"
#include "MySpriteEx.h"
#include "notes/SpeakerSprite.h"
#include "stage/LabelTTF.h"

namespace {

// Both rows show this picture until setPlayer finds an icon for the instrument.
constexpr char kDefaultIcon[] = "music_piano.png";

}  // namespace

PlayerPanel* PlayerPanel::create(int type) {
    return stage::createAutoreleased<PlayerPanel>(type);
}

bool PlayerPanel::init(int panelType) {
    if (!Layer::init()) return false;
    // Stored before the rows are built, because addRow reads it to choose between score and meter.
    type = panelType;
    ui = AppContext::sharedContext()->sharedAppUIDef();
    float s = ui->uiScale;
    int c = static_cast<int>(12 * s);
    float m = 4 * s, g = 2 * s;
    float y1 = static_cast<float>(c + static_cast<int>(2 * s));
    float textX = 2.0f * c + m + g, width = 80 * s;
    // At scale 1, c is 12, y1 is 14 and textX is 30: row 1 sits at 14 with its name at 28, row 0
    // at 42 with its name at 56, and the box measures 110 by 68.
    addRow(1, y1, y1, c, m, textX, width);
    addRow(0, 3 * y1, y1, c, m, textX, width);
    panelSize = stage::Size(textX + width, 4 * y1 + c / 2.0f + g + m);
    // The frame is optional: without its picture the panel still works, only unframed. Its z of -1
    // keeps it behind the rows.
    if (MySpriteEx* frame = MySpriteEx::create("frame_256.png")) {
        frame->setSize(static_cast<int>(panelSize.width), static_cast<int>(panelSize.height));
        frame->setOpacity(180);
        frame->setPosition(panelSize.width / 2, panelSize.height / 2);
        addChild(frame, -1);
    }
    setContentSize(panelSize);
    return true;
}

void PlayerPanel::addRow(int index, float y, float rise, int c, float m, float textX, float width) {
    size_t i = static_cast<size_t>(index);
    const std::string& font = AppContext::sharedContext()->fontName;
    stage::Vec2 left(0, 0.5f);
    icons[i] = MySpriteEx::create(kDefaultIcon);
    if (icons[i]) {
        icons[i]->setSize(2 * c, 2 * c);
        // Centred at c + m, the icon spans 4 to 28 at scale 1, just short of the text at 30.
        icons[i]->setPosition(c + m, m + y);
        addChild(icons[i]);
    }
    // Only one of the two slots is filled per row; the other stays null, which setPlayerScore and
    // playNoteStart test for.
    if (type == 2) {
        scores[i] = stage::LabelTTF::create("", font, 0.9f * c);
        scores[i]->setAnchorPoint(left);
        scores[i]->setPosition(textX, y);
        addChild(scores[i]);
    } else if ((meters[i] = SpeakerSprite::create(0))) {
        meters[i]->setDisplayRect(stage::Rect(textX, 0, width - textX, static_cast<float>(c)));
        meters[i]->setAnchorPoint(left);
        meters[i]->setPosition(textX, y);
        addChild(meters[i]);
    }
    names[i] = stage::LabelTTF::create("", font, 0.9f * c);
    names[i]->setAnchorPoint(left);
    names[i]->setPosition(textX, y + rise);
    addChild(names[i]);
}

void PlayerPanel::setPlayer(int index, const char* name, int instrument) {
    if (!isRow(index)) return;
    size_t i = static_cast<size_t>(index);
    names[i]->setString(name ? name : "");
    const char* icon = AppContext::getInstrumentIcon(instrument);
    // Without an icon for the instrument, the row keeps the picture it had.
    if (icon && icons[i]) {
        icons[i]->changePicture(icon);
        // Cuts to a whole number before doubling, to match the size from addRow: a scale of 1.3
        // gives 15 and then 30, not 31.
        int side = static_cast<int>(2 * static_cast<int>(12 * ui->uiScale));
        icons[i]->setSize(side, side);
    }
}

void PlayerPanel::playNoteStart(int index, int instrument) {
    (void)instrument;
    // The pulse is the same for all instruments; a type 2 panel has no meter, so nothing happens
    // there.
    if (isRow(index) && meters[static_cast<size_t>(index)])
        meters[static_cast<size_t>(index)]->fireNote(60, 0, 200, true);
}

void PlayerPanel::setPlayerScore(int index, int score) {
    // On a panel with meters the score is ignored.
    if (isRow(index) && scores[static_cast<size_t>(index)])
        scores[static_cast<size_t>(index)]->setString(std::to_string(score));
}
