// Developer packing tool: packs songs (.mid to .sht) and play lists (.txt to .pls) for the asset build,
// or runs the main menu's album packing tools, which write under the writable directory's "midi/".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppContext.h"
#include "firstgen/MainMenuScene.h"
#include "stage/FileUtils.h"

namespace {

const char* const kUsage =
    "usage: melvarin_pack --out DIR [--assets DIR]... (--song NAME.mid | --list NAME.txt [--list-only] | "
    "--all)\n"
    "       melvarin_pack --writable DIR [--assets DIR]... [--language N] (--album-songs | --album-lists)\n"
    "  --song         packs one song as NAME.sht\n"
    "  --list         packs a play list as NAME.pls and, unless --list-only, every song it names\n"
    "  --all          packs the shipped album lists and play lists\n"
    "  --album-songs  packs every .mid song of the language's album play lists as .sht\n"
    "  --album-lists  packs the flute album lists and every language's album play lists as .pls\n"
    "  --language     0 English (the default), 1 simplified or 2 traditional Chinese\n"
    "Names are looked up in the --assets directories; the packed files go to --out (or DIR/midi/) under\n"
    "the same names.\n";

// What the command line asked for.
struct Options {
    std::string outDir;               // destination, ending in "/"
    std::vector<std::string> assets;  // asset search directories
    std::string song;                 // song to pack, or empty
    std::string list;                 // play list to pack, or empty
    bool listOnly = false;            // pack the list without its songs
    bool all = false;                 // pack every shipped list
    std::string writable;             // writable directory of the album tools, or empty
    int language = 0;                 // language whose album list --album-songs walks
    bool albumSongs = false;          // the album tool packing the songs
    bool albumLists = false;          // the album tool packing the lists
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
        else if (arg == "--album-songs")
            options.albumSongs = true;
        else if (arg == "--album-lists")
            options.albumLists = true;
        else if (arg == "--writable" && hasValue)
            options.writable = argv[++i];
        else if (arg == "--language" && hasValue)
            options.language = std::atoi(argv[++i]);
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
    int albumJobs = options.albumSongs + options.albumLists;
    if (albumJobs > 0)
        return jobs == 0 && albumJobs == 1 && !options.writable.empty() && options.outDir.empty() &&
               options.language >= 0 && options.language <= 2;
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
    if (options.albumSongs || options.albumLists) {
        files->setWritablePath(options.writable);
        AppContext::sharedContext()->language = options.language;
        ok = options.albumSongs ? MainMenuScene::encryptSongs() : MainMenuScene::encryptPlayList();
    } else if (!options.song.empty())
        ok = AppContext::encryptSong(options.song, options.outDir);
    else if (!options.list.empty())
        ok = AppContext::encryptPlayList(options.list, options.listOnly, options.outDir);
    else
        ok = AppContext::encryptAllPlayList(options.outDir);
    if (!ok) std::fprintf(stderr, "melvarin_pack: some files could not be packed\n");
    return ok ? 0 : 1;
}
