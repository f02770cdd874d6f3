// Input scripts: one command a line ("at 30 tap 240 400"), replayed at given frames.
#include "HostScript.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <sstream>

namespace host {

namespace {

// Frames are capped far beyond any real run so that frame arithmetic cannot wrap.
constexpr unsigned kMaxFrame = 1u << 24;

template <class T>
bool parseNumber(const std::string& text, T& value) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// The words of one command after its name, read in order; the first failure is kept as the message.
class Args {
public:
    Args(std::vector<std::string> words, size_t first) : words_(std::move(words)), next_(first) {}
    bool frames(unsigned& value) {
        return number(value, "a frame count") &&
               (value <= kMaxFrame || fail("frame counts stop at 16777216"));
    }
    bool coordinate(float& value) { return number(value, "a coordinate"); }
    bool id(int& value) {
        return number(value, "a touch id") && (value >= 0 || fail("touch ids are 0 or more"));
    }
    bool word(std::string& value) {
        if (next_ >= words_.size()) return expected("an argument");
        value = words_[next_++];
        return true;
    }
    // The next word, if any is left.
    bool rest(std::string& value) {
        if (next_ >= words_.size()) return false;
        value = words_[next_++];
        return true;
    }
    // True when every word was used.
    bool done() { return next_ == words_.size() || expected("the end of the line"); }
    // Records a failure (the first one wins); answers false.
    bool fail(const std::string& message) {
        if (message_.empty()) message_ = message;
        return false;
    }
    const std::string& message() const { return message_; }

private:
    bool expected(const std::string& what) {
        return fail(
            "expected " + what +
            (next_ < words_.size() ? ", found \"" + words_[next_] + "\"" : " at the end of the line"));
    }
    template <class T>
    bool number(T& value, const char* what) {
        if (next_ >= words_.size() || !parseNumber(words_[next_], value)) return expected(what);
        ++next_;
        return true;
    }

    std::vector<std::string> words_;  // the whole line split at spaces
    size_t next_;                     // next word to read
    std::string message_;             // first failure, empty while all is well
};

// Collects events while parsing; `frame` is where commands without "at" land.
struct Builder {
    std::vector<ScriptEvent> events;  // in script order
    unsigned frame = 0;               // set by "at", advanced by "wait"
    int line = 0;                     // the line being read

    void touch(TouchPhase phase, int id, float x, float y, unsigned at) {
        ScriptEvent& event = add(at, ScriptEvent::Kind::Touch);
        event.phase = phase;
        event.id = id;
        event.x = x;
        event.y = y;
    }
    ScriptEvent& add(unsigned at, ScriptEvent::Kind kind) {
        ScriptEvent& event = events.emplace_back();
        event.frame = at;
        event.kind = kind;
        event.line = line;
        return event;
    }
};

// tap X Y: down, lifted one frame later like a quick finger.
bool tap(Args& args, Builder& out) {
    float x = 0, y = 0;
    if (!(args.coordinate(x) && args.coordinate(y) && args.done())) return false;
    out.touch(TouchPhase::Began, 0, x, y, out.frame);
    out.touch(TouchPhase::Ended, 0, x, y, out.frame + 1);
    return true;
}

// down|move|up|cancel ID X Y: one phase of a touch.
bool touchPhase(TouchPhase phase, Args& args, Builder& out) {
    int id = 0;
    float x = 0, y = 0;
    if (!(args.id(id) && args.coordinate(x) && args.coordinate(y) && args.done())) return false;
    out.touch(phase, id, x, y, out.frame);
    return true;
}

// drag X1 Y1 X2 Y2 N: down, one move a frame for N frames ending at the target, up there.
bool drag(Args& args, Builder& out) {
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    unsigned count = 0;
    if (!(args.coordinate(x1) && args.coordinate(y1) && args.coordinate(x2) && args.coordinate(y2) &&
          args.frames(count) && args.done()))
        return false;
    if (count == 0) return args.fail("a drag lasts at least 1 frame");
    out.touch(TouchPhase::Began, 0, x1, y1, out.frame);
    for (unsigned i = 1; i <= count; ++i) {
        float t = float(i) / float(count);
        out.touch(TouchPhase::Moved, 0, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t, out.frame + i);
    }
    out.touch(TouchPhase::Ended, 0, x2, y2, out.frame + count);
    return true;
}

// key back|menu
bool key(Args& args, Builder& out) {
    std::string name;
    if (!(args.word(name) && args.done())) return false;
    if (name != "back" && name != "menu") return args.fail("unknown key \"" + name + "\" (back or menu)");
    out.add(out.frame, ScriptEvent::Kind::Key).key = name == "back" ? HostKey::Back : HostKey::Menu;
    return true;
}

// text STRING: typed into the focused edit box: the rest of the line's words joined by single blanks,
// one pair of quotes taken off.
bool text(Args& args, Builder& out) {
    std::string typed, word;
    while (args.rest(word)) typed += (typed.empty() ? "" : " ") + word;
    if (typed.size() >= 2 && typed.front() == '"' && typed.back() == '"')
        typed = typed.substr(1, typed.size() - 2);
    if (typed.empty()) return args.fail("expected the text to type");
    out.add(out.frame, ScriptEvent::Kind::Text).file = typed;
    return true;
}

// screenshot FILE: after this frame is drawn.
bool screenshot(Args& args, Builder& out) {
    std::string file;
    if (!(args.word(file) && args.done())) return false;
    out.add(out.frame, ScriptEvent::Kind::Screenshot).file = file;
    return true;
}

// dump FILE: the scene's node tree after this frame is drawn.
bool dump(Args& args, Builder& out) {
    std::string file;
    if (!(args.word(file) && args.done())) return false;
    out.add(out.frame, ScriptEvent::Kind::Dump).file = file;
    return true;
}

// lose-context: the GL context is replaced by a new one before this frame, as a phone does.
bool loseContext(Args& args, Builder& out) {
    if (!args.done()) return false;
    out.add(out.frame, ScriptEvent::Kind::LoseContext);
    return true;
}

// wait N: later commands without "at" come N frames later.
bool wait(Args& args, Builder& out) {
    unsigned count = 0;
    if (!(args.frames(count) && args.done())) return false;
    out.frame += count;
    return true;
}

using Command = bool (*)(Args&, Builder&);
const std::pair<const char*, Command> kCommands[] = {
    {"tap", tap},
    {"down", [](Args& args, Builder& out) { return touchPhase(TouchPhase::Began, args, out); }},
    {"move", [](Args& args, Builder& out) { return touchPhase(TouchPhase::Moved, args, out); }},
    {"up", [](Args& args, Builder& out) { return touchPhase(TouchPhase::Ended, args, out); }},
    {"cancel", [](Args& args, Builder& out) { return touchPhase(TouchPhase::Cancelled, args, out); }},
    {"drag", drag},
    {"key", key},
    {"text", text},
    {"screenshot", screenshot},
    {"dump", dump},
    {"lose-context", loseContext},
    {"wait", wait},
};

// One line: blank, a comment, or "[at FRAME] command args..."; false with a message in error.
bool parseLine(const std::string& line, Builder& out, std::string& error) {
    std::istringstream stream(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; stream >> word;) words.push_back(word);
    if (words.empty()) return true;
    size_t name = 0;
    if (words[0] == "at") {
        if (words.size() < 3 || !parseNumber(words[1], out.frame) || out.frame > kMaxFrame) {
            error = "expected \"at FRAME command ...\"";
            return false;
        }
        name = 2;
    }
    const std::string command = words[name];
    for (const auto& [commandName, run] : kCommands) {
        if (command != commandName) continue;
        Args args(std::move(words), name + 1);
        if (run(args, out)) return true;
        error = command + ": " + args.message();
        return false;
    }
    error = "unknown command \"" + command + "\"";
    return false;
}

// Walks the touches in the order they play: a touch goes down only when it is up, and moves, lifts or
// is cancelled only when it is down; false with the offending line in error.
bool checkTouches(const std::vector<ScriptEvent>& events, std::string& error) {
    std::set<int> down;  // ids of the touches down at this point
    for (const ScriptEvent& event : events) {
        if (event.kind != ScriptEvent::Kind::Touch) continue;
        bool began = event.phase == TouchPhase::Began, wasDown = down.count(event.id) > 0;
        if (began == wasDown) {
            error = "line " + std::to_string(event.line) + ": touch " + std::to_string(event.id) +
                    (began ? " is already down" : " is not down");
            return false;
        }
        if (began)
            down.insert(event.id);
        else if (event.phase != TouchPhase::Moved)
            down.erase(event.id);
    }
    return true;
}

}  // namespace

bool HostScript::parse(const std::string& text, std::string& error) {
    *this = HostScript();
    Builder builder;
    std::istringstream lines(text);
    std::string line;
    for (builder.line = 1; std::getline(lines, line); ++builder.line) {
        if (!parseLine(line, builder, error)) {
            error = "line " + std::to_string(builder.line) + ": " + error;
            return false;
        }
    }
    std::stable_sort(builder.events.begin(), builder.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
    if (!checkTouches(builder.events, error)) return false;
    events_ = std::move(builder.events);
    return true;
}

void HostScript::deliverInput(unsigned frame, InputSink& sink) {
    for (; nextInput_ < events_.size() && events_[nextInput_].frame <= frame; ++nextInput_) {
        const ScriptEvent& event = events_[nextInput_];
        if (event.kind == ScriptEvent::Kind::Touch) sink.touch(event.phase, event.id, event.x, event.y);
        if (event.kind == ScriptEvent::Kind::Key) sink.key(event.key);
        if (event.kind == ScriptEvent::Kind::Text) sink.text(event.file.c_str());
    }
}

std::vector<std::string> HostScript::takeOutputs(ScriptEvent::Kind kind, size_t& next, unsigned frame) {
    std::vector<std::string> files;
    for (; next < events_.size() && events_[next].frame <= frame; ++next)
        if (events_[next].kind == kind) files.push_back(events_[next].file);
    return files;
}

std::vector<std::string> HostScript::takeScreenshots(unsigned frame) {
    return takeOutputs(ScriptEvent::Kind::Screenshot, nextShot_, frame);
}

std::vector<std::string> HostScript::takeDumps(unsigned frame) {
    return takeOutputs(ScriptEvent::Kind::Dump, nextDump_, frame);
}

size_t HostScript::takeContextLosses(unsigned frame) {
    return takeOutputs(ScriptEvent::Kind::LoseContext, nextLoss_, frame).size();
}

size_t HostScript::pendingEvents() const {
    size_t pending = 0;
    for (size_t i = std::min({nextInput_, nextShot_, nextDump_, nextLoss_}); i < events_.size(); ++i) {
        ScriptEvent::Kind kind = events_[i].kind;
        size_t next = kind == ScriptEvent::Kind::Screenshot    ? nextShot_
                      : kind == ScriptEvent::Kind::Dump        ? nextDump_
                      : kind == ScriptEvent::Kind::LoseContext ? nextLoss_
                                                               : nextInput_;
        pending += i >= next ? 1 : 0;
    }
    return pending;
}

}  // namespace host
