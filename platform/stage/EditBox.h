// A single-line text field: nine-patch background, placeholder, maximum length, typed through
// the host's text input.
#pragma once

#include <string>

#include "Node.h"
#include "TouchDelegate.h"

namespace stage {

class EditBoxDelegate;
class LabelTTF;
class Scale9Sprite;

// Keys the host passes to the focused box.
enum class EditKey { Backspace, Return };

// A tap on the box starts editing: the box takes the focus and the host's text input (SDL text
// input on the desktop) until Return, a tap outside it, or leaving the stage. At most one box has
// the focus. The box claims the touches that begin on it, at its touch priority.
class EditBox : public Node, public TouchDelegate {
public:
    // Labels of the return key; the desktop shows none, the choice is kept for the owner.
    enum class ReturnType { Default, Done };

    EditBox();
    ~EditBox() override;

    // A box of a size over a background stretched to it (null: no background; retained).
    static EditBox* create(const Size& size, Scale9Sprite* background);
    bool initWithSize(const Size& size, Scale9Sprite* background);

    // Replaces the text (cut to the maximum length); the delegate is not told.
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    // Shown in its own colour while the text is empty.
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFontColor(const Color3B& color);
    void setFontColor(const Color3B& color);
    // Font of text and placeholder: a font file name or any name for the default face; size in points.
    void setFont(const std::string& fontName, float fontSize);
    // Most characters (not bytes) the text may hold; 0 or less: no limit. The text is cut to it.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    // Not retained; cleared with setDelegate(nullptr).
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    // Priority of the box's touch handler (0 at first); takes effect at the next enter.
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    bool isEditing() const;
    // Resizes the background with the box.
    void setContentSize(const Size& size) override;

    // Host entries: text typed (UTF-8; control characters are dropped) and keys, for the box
    // that has the focus. False when no box is being edited.
    static bool handleTextInput(const char* utf8);
    static bool handleKey(EditKey key);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

private:
    void beginEditing();
    void endEditing();
    // Appends typed characters up to the maximum length; true when the text changed.
    bool insertText(const std::string& utf8);
    // Shows the text or the placeholder, cut at its left when wider than the box.
    void updateLabel();
    bool contains(Touch* touch) const;

    Scale9Sprite* background_ = nullptr;           // child, or null
    LabelTTF* label_ = nullptr;                    // child showing text or placeholder
    std::string text_;                             // UTF-8 text
    std::string placeholder_;                      // shown while text_ is empty
    Color3B fontColor_;                            // colour of the text
    Color3B placeholderColor_{128, 128, 128};      // colour of the placeholder
    int maxLength_ = 0;                            // in characters; 0: no limit
    ReturnType returnType_ = ReturnType::Default;  // kept for the owner
    EditBoxDelegate* delegate_ = nullptr;          // not retained
    int touchPriority_ = 0;                        // of the targeted touch handler
};

}  // namespace stage
