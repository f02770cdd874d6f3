// The desktop program: parses the options and runs the host with its first scene.
#include <cstdio>
#include <string>

#include "HostApp.h"
#include "HostOptions.h"
#include "TestScene.h"

int main(int argc, char** argv) {
    host::HostOptions options;
    std::string error;
    if (!host::parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "melvarin: %s\n%s", error.c_str(), host::hostUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(host::hostUsage(), stdout);
        return 0;
    }
    // The game's start menu takes this place once it exists.
    return host::runHost(options, host::runHostScene);
}
