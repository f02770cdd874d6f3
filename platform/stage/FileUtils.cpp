// File access: asset search paths, the writable directory and whole-file reads and writes.
#include "FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace stage {

namespace fs = std::filesystem;

namespace {

// Resolves asset names against an ordered list of directories and reads or replaces whole files.
// Reads and existence checks go through fullPathForFilename, whereas writeFile and removeFile use
// the path exactly as given. Directories are stored with a trailing slash, so a full path is plain
// concatenation. The writable directory is chosen and created when first asked for, unless one was
// set before. Failures come back as false or empty results.
std::string withSlash(const std::string& dir) {
    if (dir.empty() || dir.back() == '/') return dir;
    return dir + "/";
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload returns false on a failed lookup instead of throwing.
    return !path.empty() && fs::is_regular_file(path, ec);
}

// $XDG_DATA_HOME/melvarin/, else ~/.local/share/melvarin/, else a directory under the temp dir.
std::string defaultWritablePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An unset or relative value is passed over for the next choice; "/data" gives
    // "/data/melvarin/".
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "melvarin/";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return withSlash(home) + ".local/share/melvarin/";
    std::error_code ec;
    return withSlash(fs::temp_directory_path(ec).string()) + "melvarin/";
}

// Writes all bytes to fd; false on any short write.
bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) return false;
        // write may take fewer bytes than offered, so the loop goes on from where it stopped: if 4
        // of 10 are taken, the next call offers the remaining 6.
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileUtils* FileUtils::shared() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::addSearchPath(const std::string& dir) {
    if (!dir.empty()) searchPaths_.push_back(withSlash(dir));
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    searchPaths_.clear();
    for (const std::string& dir : dirs) addSearchPath(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name[0] == '/') return name;
    for (const std::string& dir : searchPaths_) {
        std::string candidate = dir + name;
        // The first match wins, so a file in an earlier directory hides one of the same name in a
        // later one.
        if (isRegularFile(candidate)) return candidate;
    }
    // An unresolved name comes back as it was, so a later open treats it as relative to the
    // working directory.
    return name;
}

bool FileUtils::isFileExist(const std::string& path) const {
    return isRegularFile(fullPathForFilename(path));
}

bool FileUtils::readFile(const std::string& path, std::vector<uint8_t>& out) const {
    out.clear();
    std::string full = fullPathForFilename(path);
    // Directories are turned away here, because fopen can succeed on one in read mode.
    if (!isRegularFile(full)) return false;
    FILE* file = std::fopen(full.c_str(), "rb");
    if (!file) return false;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 both at the end of the file and on an error; ferror tells them apart, and a
    // partial read is then discarded.
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& path) const {
    std::vector<uint8_t> bytes;
    readFile(path, bytes);
    // An empty file and an unreadable one give the same result; readFile distinguishes them.
    return std::string(bytes.begin(), bytes.end());
}

// Writes a temp file beside the target and renames it over, so a crash never leaves a torn file.
bool FileUtils::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) const {
    if (path.empty()) return false;
    // rename works within one filesystem, so the temp file shares the target's directory. mkstemp
    // replaces the six X characters in this string, which then holds the real name.
    std::string temp = path + ".XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    // mkstemp makes the file private; give it the usual mode of a user's data file.
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close stands before ok in the condition so that it runs even after a failed write, and its
    // own failure counts too.
    ok = ::close(fd) == 0 && ok;
    // The target is replaced only after the bytes are synced and the file closed; on any earlier
    // failure the old file stays as it was.
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool FileUtils::removeFile(const std::string& path) const {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) setWritablePath(defaultWritablePath());
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = withSlash(dir);
    // An empty directory resets the choice, so the next getWritablePath picks the default again.
    if (writablePath_.empty()) return;
    std::error_code ec;
    fs::create_directories(writablePath_, ec);
    // A failed creation is only reported: the path is kept, and later writes into it return false.
    if (ec)
        std::fprintf(stderr, "stage: cannot create %s: %s\n", writablePath_.c_str(), ec.message().c_str());
}

}  // namespace stage
