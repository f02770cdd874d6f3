// Pictures for the built-in test scene, drawn at start-up (nothing is shipped for it).
#pragma once

#include <string>

namespace host {

// Full paths of the written pictures.
struct TestPictures {
    std::string circle;  // a shaded disc
    std::string square;  // a rounded square
    std::string ring;    // a ring
};

// Draws the pictures into dir (ending in "/"); false when one could not be written.
bool writeTestPictures(const std::string& dir, TestPictures& out);

}  // namespace host
