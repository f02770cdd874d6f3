// The script command "dump FILE": the running scene's node tree as text.
#include "NodeTreeDump.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <typeinfo>

#include "stage/Director.h"
#include "stage/LabelBMFont.h"
#include "stage/LabelTTF.h"
#include "stage/Scene.h"

namespace host {
namespace {

// The node's class name as the source spells it.
std::string kindOf(const stage::Node& node) {
    const char* mangled = typeid(node).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string kind = status == 0 && readable ? readable : mangled;
    std::free(readable);
    return kind;
}

// A label's text, else empty.
std::string textOf(const stage::Node& node) {
    if (auto* label = dynamic_cast<const stage::LabelTTF*>(&node)) return label->getString();
    if (auto* label = dynamic_cast<const stage::LabelBMFont*>(&node)) return label->getString();
    return "";
}

// One line per node, children indented by two blanks a level:
// kind name|- x y visible(1/0) "text" (the position in window points, origin bottom left).
void dumpNode(std::ostream& out, const stage::Node& node, int depth, bool shownAbove) {
    stage::Vec2 at =
        node.getParent() ? node.getParent()->convertToWorldSpace(node.getPosition()) : node.getPosition();
    bool shown = shownAbove && node.isVisible();
    char place[64];
    std::snprintf(place, sizeof place, "%.1f %.1f %d", at.x, at.y, shown ? 1 : 0);
    out << std::string(size_t(depth) * 2, ' ') << kindOf(node) << ' '
        << (node.getName().empty() ? "-" : node.getName()) << ' ' << place << " \"" << textOf(node) << "\"\n";
    for (const stage::Node* child : node.getChildren()) dumpNode(out, *child, depth + 1, shown);
}

}  // namespace

bool dumpNodeTree(const std::string& file) {
    stage::Scene* scene = stage::Director::shared()->getRunningScene();
    std::ofstream out(file);
    if (!scene || !out) {
        std::fprintf(stderr, "melvarin: cannot dump the scene to %s\n", file.c_str());
        return false;
    }
    dumpNode(out, *scene, 0, true);
    return bool(out);
}

}  // namespace host
