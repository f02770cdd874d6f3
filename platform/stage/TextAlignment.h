// Where lines of text sit inside a label's box.
#pragma once

namespace stage {

// Each line against the box's left edge, centre or right edge.
enum class TextAlignment { Left, Center, Right };

// The block of lines against the box's top, middle or bottom.
enum class VerticalTextAlignment { Top, Center, Bottom };

}  // namespace stage
