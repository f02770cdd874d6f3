// What the two earlier start menus share beyond every menu's behaviour: the level meter or keyboard
// strip on top, the edition's title or logo, the menu button styles, the spark count and the globe.
#pragma once

#include "screens/DemoMenuLayer.h"

class EqVisualizerSprite;
class MyButton;

class FirstMenuLayer : public DemoMenuLayer {
public:
    // The level meter advances with the note sprites.
    void update(float dt) override;
    // A melody note also lights its band of the level meter.
    void playNoteNotify(MidiEvent* event) override;
    // Event 9 also counts a spark.
    void playEvent(int type, int a, int b) override;

    // The logo picture of the language and platform.
    static const char* logoPicture();
    int getSparkCount() const { return sparkCount; }
    EqVisualizerSprite* getLevelMeter() const { return levelMeter; }

protected:
    FirstMenuLayer() = default;

    // The level meter, its height `meterShare` of a quarter of the window, when `meter`; else the
    // keyboard picture. Answers the strip's height.
    int addTopStrip(bool meter, float meterShare);
    // The flute editions' title, in `unit`s (the title font base) at `point`, with z `z`.
    void addFluteTitle(int unit, const stage::Vec2& point, int z);
    // The logo fitted to 2.5 `unit`s high just above `point`, with z `z`.
    void addLogo(int unit, const stage::Vec2& point, int z);
    // A main menu button: English `text` (Chinese `chinese` in the title font), `fontSize` before the
    // Chinese shrink, sending `command` with `param`.
    MyButton* addMainButton(const char* text, const char* chinese, int fontSize, int command, int param,
                            const stage::Vec2& at, int z);
    // A small button in the second text colour, sending `command`.
    MyButton* addSmallButton(const char* text, int command, const stage::Vec2& at, int z);

    int sparkCount = 0;                        // player events 9 seen
    EqVisualizerSprite* levelMeter = nullptr;  // child: the meter, or null when the keyboard shows
};
