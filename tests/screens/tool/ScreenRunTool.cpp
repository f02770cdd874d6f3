// The helper of the screens' host runs: writes generated songs, unpacks stored files, and serves a
// folder of fixture files to a run of the program while logging every request it receives.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppContext.h"
#include "CatalogueTestSupport.h"
#include "ImportTestSupport.h"

namespace {

// song FILE: a plain MIDI file of two channels (piano melody, guitar accompaniment).
int writeSong(const std::string& path) {
    importtest::SongFile song(2);
    song.program(0, 0, 0).program(1, 1, 24);
    for (int n = 0; n < 16; ++n) {
        song.note(0, 0, 60 + n % 8, 500 + 400 * n, 300);
        song.note(1, 1, 48 + n % 4, 500 + 800 * (n / 2), 700);
    }
    std::vector<unsigned char> bytes = song.bytes();
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out ? 0 : 1;
}

// unpack FILE OUT: the payload of a packed file, as text.
int unpack(const std::string& path, const std::string& outPath) {
    std::vector<uint8_t> payload;
    if (AppContext::readPackedDataFromFile(path, payload) == 0) return 1;
    std::ofstream out(outPath, std::ios::binary);
    out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
    return out ? 0 : 1;
}

// Writes the packed twin (".sht") of a plain file, as the game keeps its settings copy.
int pack(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in && AppContext::packAndSaveDataToFile(body.data(), body.size(), path) > 0 ? 0 : 1;
}

// Every file under `folder` answers at "/" + its relative path; the upload addresses accept.
void serveFolder(LoopbackServer& server, const std::filesystem::path& folder) {
    if (std::filesystem::is_directory(folder)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            server.reply("/" + std::filesystem::relative(entry.path(), folder).generic_string(), 200, body);
        }
    }
    for (const char* upload :
         {"/piano/user_song_db/song_receive_process_ex.php", "/piano/band_db/song_receive_process_ex.php"})
        server.reply(upload, 200, R"({"result":0})");
}

// Runs `command` and answers its exit code (1 when it could not run or died).
int runCommand(const std::vector<std::string>& command) {
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) < 0) return 1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

// One line per request ("METHOD target"), then one per form part ("  part NAME=VALUE", a file part as
// its size).
void writeLog(LoopbackServer& server, const std::string& path) {
    std::ofstream log(path);
    for (const LoopbackServer::Seen& seen : server.requests()) {
        log << seen.method << ' ' << seen.target << '\n';
        for (const auto& [name, value] : seen.parts)
            log << "  part " << name << '='
                << (name == "uploadedfile" ? std::to_string(value.size()) + " bytes" : value) << '\n';
    }
}

// Copies the files of `from` into `to` with every "@SERVER@" replaced by the server's root, so that
// assets can name the server of this run.
void writeAssets(const std::filesystem::path& from, const std::filesystem::path& to,
                 const std::string& root) {
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (size_t at = text.find("@SERVER@"); at != std::string::npos; at = text.find("@SERVER@", at))
            text.replace(at, 8, root);
        std::ofstream(to / entry.path().filename(), std::ios::binary) << text;
    }
}

// serve DIR LOG [--down] [--assets FROM TO] -- COMMAND...: the program run against the fixture server
// (with --down, a server that is not there; with --assets, asset templates filled in first).
int serve(int argc, char** argv) {
    std::string folder = argv[2], logPath = argv[3];
    int first = 4;
    bool down = std::string(argv[first]) == "--down";
    if (down) ++first;
    std::string templates, assets;
    if (std::string(argv[first]) == "--assets" && first + 2 < argc) {
        templates = argv[first + 1];
        assets = argv[first + 2];
        first += 3;
    }
    if (first >= argc || std::string(argv[first]) != "--") return 2;
    std::vector<std::string> command(argv + first + 1, argv + argc);
    LoopbackServer server;
    serveFolder(server, folder);
    server.startAsBothHosts();
    server.release();
    // With the server down, both services and the assets name an address where nothing listens.
    std::string root = down ? "http://127.0.0.1:1" : server.root();
    if (down) {
        setenv("MELVARIN_SONGDB_URL", root.c_str(), 1);
        setenv("MELVARIN_RANKING_URL", root.c_str(), 1);
    }
    if (!templates.empty()) writeAssets(templates, assets, root);
    int code = runCommand(command);
    writeLog(server, logPath);
    server.stop();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "song" && argc == 3) return writeSong(argv[2]);
    if (verb == "unpack" && argc == 4) return unpack(argv[2], argv[3]);
    if (verb == "pack" && argc == 3) return pack(argv[2]);
    if (verb == "serve" && argc > 5) return serve(argc, argv);
    std::fprintf(stderr,
                 "usage: screens_run_tool song FILE | unpack FILE OUT | pack FILE | serve DIR LOG [--down] "
                 "[--assets FROM TO] -- "
                 "COMMAND...\n");
    return 2;
}
