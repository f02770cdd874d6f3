// Developer packing tool: packs songs (.mid to .sht) and play lists (.txt to .pls) for the asset build.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppContext.h"
#include "stage/FileUtils.h"

namespace {

const char* const kUsage =
    "usage: melvarin_pack --out DIR [--assets DIR]... (--song NAME.mid | --list NAME.txt [--list-only] | "
    "--all)\n"
    "  --song       packs one song as NAME.sht\n"
    "  --list       packs a play list as NAME.pls and, unless --list-only, every song it names\n"
    "  --all        packs the shipped album lists and play lists\n"
    "Names are looked up in the --assets directories; the packed files go to --out under the same names.\n";

// What the command line asked for.
struct Options {
    std::string outDir;               // destination, ending in "/"
    std::vector<std::string> assets;  // asset search directories
    std::string song;                 // song to pack, or empty
    std::string list;                 // play list to pack, or empty
    bool listOnly = false;            // pack the list without its songs
    bool all = false;                 // pack every shipped list
};

// Fills `options` from argv; false on an unknown or incomplete argument.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--list-only")
            options.listOnly = true;
        else if (arg == "--all")
            options.all = true;
        else if (arg == "--out" && hasValue)
            options.outDir = argv[++i];
        else if (arg == "--assets" && hasValue)
            options.assets.push_back(argv[++i]);
        else if (arg == "--song" && hasValue)
            options.song = argv[++i];
        else if (arg == "--list" && hasValue)
            options.list = argv[++i];
        else
            return false;
    }
    int jobs = !options.song.empty() + !options.list.empty() + options.all;
    if (options.outDir.empty() || jobs != 1) return false;
    if (options.outDir.back() != '/') options.outDir += '/';
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    stage::FileUtils* files = stage::FileUtils::shared();
    for (const std::string& dir : options.assets) files->addSearchPath(dir);
    bool ok;
    if (!options.song.empty())
        ok = AppContext::encryptSong(options.song, options.outDir);
    else if (!options.list.empty())
        ok = AppContext::encryptPlayList(options.list, options.listOnly, options.outDir);
    else
        ok = AppContext::encryptAllPlayList(options.outDir);
    if (!ok) std::fprintf(stderr, "melvarin_pack: some files could not be packed\n");
    return ok ? 0 : 1;
}
