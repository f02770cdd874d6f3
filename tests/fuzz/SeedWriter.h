// The seed writers' shared main: writes each seed into the directory named by the one argument.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fuzzseeds {

using Seed = std::pair<std::string, std::vector<unsigned char>>;  // file name, bytes

// Answers main's exit code: 2 for a wrong command line, 1 when `accept` refuses a seed (the corpus
// must start from inputs the reader takes), 0 when every seed was written.
inline int writeSeeds(int argc, char** argv, const std::vector<Seed>& seeds,
                      const std::function<bool(const std::vector<unsigned char>&)>& accept) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : seeds) {
        if (bytes.empty() || !accept(bytes)) {
            std::fprintf(stderr, "seed %s is not a valid input\n", name.c_str());
            return 1;
        }
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    return 0;
}

}  // namespace fuzzseeds
