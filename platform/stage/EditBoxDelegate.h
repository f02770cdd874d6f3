// What an edit box tells its owner: editing began or ended, the text changed, the return key.
#pragma once

#include <string>

namespace stage {

class EditBox;

// All calls have empty defaults; override the ones you need.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;

    // A tap started editing.
    virtual void editBoxEditingDidBegin(EditBox* /*box*/) {}
    // Editing stopped (return key, a tap elsewhere, or the box left the stage).
    virtual void editBoxEditingDidEnd(EditBox* /*box*/) {}
    // Typing or deleting changed the text (setText does not report).
    virtual void editBoxTextChanged(EditBox* /*box*/, const std::string& /*text*/) {}
    // The return key was pressed; editing has ended already.
    virtual void editBoxReturn(EditBox* /*box*/) {}
};

}  // namespace stage
