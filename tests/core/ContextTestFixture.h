// Test fixture for the application core: a fresh writable and asset directory, a scripted host and
// a fresh director, settings store and context for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppContext.h"
#include "FreshAppTest.h"
#include "SceneManager.h"
#include "activity/FakeActivity.h"
#include "stage/Director.h"
#include "stage/FileUtils.h"
#include "stage/NullGLView.h"
#include "stage/UserDefault.h"

class ContextTest : public FreshAppTest {
protected:
    // Writes a text file into the test directory.
    void writeText(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + name).parent_path());
        ASSERT_TRUE(AppContext::writeFileReplacing(dir + name, text.data(), text.size()));
    }

    // Writes `text` as a packed asset named `name` (its extension replaced by `extension`).
    void writePacked(const std::string& name, const std::string& text, const std::string& extension) {
        ASSERT_EQ(AppContext::packAndSaveDataToFileEx(text.data(), text.size(), name, dir, extension), 1);
    }

    // Copies a fixture file into the test directory.
    void copyFixture(const std::string& fixture, const std::string& name) {
        std::filesystem::copy_file(std::string(MELVARIN_CORE_FIXTURES) + "/" + fixture, dir + name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(dir + name); }
};
