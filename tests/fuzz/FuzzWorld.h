// For fuzz entries whose readers go through the engine and the context: a private asset and writable
// folder, a fake host and a null view, made on first use and removed at exit.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "activity/FakeActivity.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/NullGLView.h"
#include "stage/Ref.h"
#include "stage/Scheduler.h"

namespace fuzzworld {

class World {
public:
    static World& shared() {
        static World world;
        return world;
    }
    // The folder, ending in "/": the writable directory and the first place assets are looked for.
    const std::string& dir() const { return dir_; }
    // Writes the bytes as the file `name` in the folder; answers its full path.
    std::string put(const std::string& name, const uint8_t* data, size_t size) const {
        std::string path = dir_ + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return path;
    }

    // Ends an input as a frame would: the objects it made go, and so do the per-frame functions they
    // unscheduled (the scheduler frees those on its next run).
    static void settle() {
        stage::AutoreleasePool::shared().drain();
        stage::Director::shared()->getScheduler()->update(0);
    }

private:
    World() {
        // Memory-backed where there is one: the readers' saves flush to disk, which would slow every input.
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "melvarin-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) __builtin_trap();
        dir_ = pattern + "/";
        stage::FileUtils::shared()->setWritablePath(dir_);
        stage::FileUtils::shared()->setSearchPaths({dir_});
        activity::Activity::setShared(&host_);
        stage::Director::shared()->setOpenGLView(&view_);
    }
    ~World() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    activity::FakeActivity host_;  // answers the program's platform questions
    stage::NullGLView view_;       // no GL; pictures still know their sizes
    std::string dir_;              // see dir()
};

}  // namespace fuzzworld
