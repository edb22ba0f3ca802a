#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. Tests that need one folder for the whole program (stored settings bind their file
// at first use) keep a function-local static one. Header-only and engine-free, so any suite may
// use it, the engine's own included.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace testing_support {

class TempFolder {
 public:
    // prefix names the folder ("<prefix>-XXXXXX") so a leftover one says which suite made it.
    explicit TempFolder(const std::string& prefix = "zq-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty()) << "could not make a temporary folder";
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made (the test has then failed).
    const std::filesystem::path& path() const { return path_; }
    // The folder as text, with a trailing "/".
    std::string root() const { return path_.string() + "/"; }
    // A path below the folder, as text.
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string operator/(const std::string& name) const { return file(name); }

    // Names in the folder (not recursive).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored))
            out.push_back(entry.path().filename().string());
        return out;
    }

    // Removes everything below the folder, keeping the folder.
    void empty() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
            std::filesystem::remove_all(entry.path(), ignored);
        }
    }

    // Writes text as the whole file at path, making its folders first.
    static void writeAll(const std::filesystem::path& path, const std::string& text) {
        std::error_code ignored;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
        std::ofstream(path, std::ios::binary) << text;
    }
    // The whole file at path; empty when it cannot be read.
    static std::string readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

 private:
    std::filesystem::path path_;
};

}  // namespace testing_support
