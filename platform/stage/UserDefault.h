// The typed key/value settings store, kept in an XML file in the writable directory.
#pragma once

#include <pugixml.hpp>
#include <string>

namespace stage {

class UserDefault {
public:
    // The shared store, read from its file on first use.
    static UserDefault* shared();
    // Drops the shared store; the next `shared()` re-reads the file.
    static void purgeSharedUserDefault();
    // Full path of the store's file ("game2.lib" in the writable directory).
    static std::string getXMLFilePath();

    // The value under key, or defaultValue when the key is absent or holds no value of that type.
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Stores the value under key in memory (flush writes it); keys must be XML names, others are refused.
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    // Writes the store to its file atomically (temp file + rename); false when that failed.
    bool flush();

private:
    UserDefault();
    // The text stored under key, or null when the key is absent.
    const char* findValue(const std::string& key) const;
    void setValue(const std::string& key, const std::string& text);

    pugi::xml_document doc_;  // the whole store, as last read or set
    pugi::xml_node root_;     // the "userDefaultRoot" element of doc_
};

}  // namespace stage
