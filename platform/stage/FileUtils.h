// File access: asset search paths, the writable directory and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stage {

class FileUtils {
public:
    // The process-wide instance.
    static FileUtils* shared();

    // Appends a directory to the asset search paths (searched in order).
    void addSearchPath(const std::string& dir);
    // Replaces all asset search paths.
    void setSearchPaths(const std::vector<std::string>& dirs);
    // The asset search paths, each ending in "/".
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Absolute paths pass through; else the first search path holding the file; else the name unchanged.
    std::string fullPathForFilename(const std::string& name) const;
    // True when a regular file exists at the path (resolved through the search paths).
    bool isFileExist(const std::string& path) const;
    // Reads the whole file (resolved through the search paths) into out; false and out empty when unreadable.
    bool readFile(const std::string& path, std::vector<uint8_t>& out) const;
    // The whole file as text; empty when unreadable.
    std::string getStringFromFile(const std::string& path) const;
    // Replaces the file at a full path with the bytes; false when it cannot be written.
    bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) const;
    // Deletes the file at a full path; false when nothing was removed.
    bool removeFile(const std::string& path) const;

    // Directory for files the program writes; always ends in "/". Created on first use.
    std::string getWritablePath();
    // Sets the writable directory (tests and the host); a missing "/" is added, the directory created.
    void setWritablePath(const std::string& dir);

    // Switch for message pop-ups about missing files; there are none on the desktop.
    void setPopupNotify(bool notify) { popupNotify_ = notify; }
    // The switch as last set.
    bool isPopupNotify() const { return popupNotify_; }

private:
    std::vector<std::string> searchPaths_;  // asset directories, each ending in "/"
    std::string writablePath_;              // ends in "/"; empty until first asked for
    bool popupNotify_ = true;               // kept only so callers can read it back
};

}  // namespace stage
