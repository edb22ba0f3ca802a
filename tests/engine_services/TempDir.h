/*
 * Creates a uniquely named folder on construction, builds paths inside it, and deletes the tree on
 * destruction, so nothing in it may be needed once the object is gone.
 */
#pragma once
// A fresh folder for one test, removed with everything in it afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace testing_support {

class TempDir {
 public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zq-services-XXXXXX").string();
        // mkdtemp fills in the X characters in place and returns a pointer into pattern, so the
        // result is copied to path_.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        EXPECT_FALSE(path_.empty()) << "could not create a temporary folder";
    }
    ~TempDir() {
        // Passing an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the same folder twice.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder with a trailing "/".
    std::string root() const { return path_ + "/"; }
    std::string file(const std::string& name) const { return root() + name; }

    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that can't be opened reads as empty.
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeAll(const std::string& path, const std::string& data) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << data;
    }
    // Names in the folder (not recursive).
    std::vector<std::string> names() const {
        // The order of the names is unspecified.
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            out.push_back(entry.path().filename());
        return out;
    }

 private:
    std::string path_;
};

}  // namespace testing_support
