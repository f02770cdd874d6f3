// Fitting a label into the room its neighbours leave it on a line.
#include "LabelFit.h"

#include "stage/LabelBMFont.h"

// A bitmap-font label's content spans its wrap width, wider than the text: it answers its lines.
LabelFit::Span LabelFit::drawnSpan(const stage::Node& label) {
    float from = 0;
    float width = label.getContentSize().width;
    if (const auto* font = dynamic_cast<const stage::LabelBMFont*>(&label)) {
        from = font->getTextBounds().minX();
        width = font->getTextBounds().size.width;
    }
    float scale = label.getScaleX();
    float left = label.getPosition().x + (from - label.getAnchorPointInPoints().x) * scale;
    return {left, left + width * scale};
}

// Shrinking first leaves a label that is then exactly as wide as the room, so one move fits it.
void LabelFit::fitInto(stage::Node* label, float left, float right) {
    if (!label) return;
    Span span = drawnSpan(*label);
    float room = right - left;
    float width = span.right - span.left;
    if (width > room && width > 0 && room > 0) {
        float shrink = room / width;
        label->setScaleX(label->getScaleX() * shrink);
        label->setScaleY(label->getScaleY() * shrink);
        span = drawnSpan(*label);
    }
    float shift = 0;
    if (span.right > right) shift = right - span.right;
    if (span.left + shift < left) shift = left - span.left;
    if (shift != 0) label->setPosition(label->getPosition().x + shift, label->getPosition().y);
}
