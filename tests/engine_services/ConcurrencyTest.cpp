/*
 * Runs the shared file system and a settings store from several threads at once and checks that no
 * read or write is lost. Worker results are judged only after every thread has been joined.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "engine/FileSystem.h"
#include "engine/UserDefault.h"

namespace {

using testing_support::TempFolder;

// The install thread copies assets through the file system while the GL thread keeps using it.
TEST(FileSystemThreads, ReadsFromWorkerThreadsRunAlongsideTheGlThread) {
    TempFolder dir;
    engine::FileSystem& fs = engine::FileSystem::instance();
    // The file system is one shared instance, so its root is put back for the tests that follow.
    const std::string savedAssets = fs.assetsRoot();
    fs.setAssetsRoot(dir.root());
    const std::string content(100000, 'a');
    for (int i = 0; i < 4; ++i) TempFolder::writeAll(dir.file("asset" + std::to_string(i)), content);

    std::atomic<int> good{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                // Each worker starts at a different file and cycles through all four. Four workers
                // with 50 reads each give the 200 good reads expected below.
                std::optional<std::string> data = fs.read("asset" + std::to_string((t + i) % 4));
                if (data && *data == content) ++good;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        fs.setPopupNotify(i % 2 == 0);
        (void)fs.writableRoot();
        (void)fs.exists("asset0");
    }
    // The workers must finish before the root is restored, or their remaining reads would look in
    // the wrong folder.
    for (auto& w : workers) w.join();
    fs.setPopupNotify(true);
    fs.setAssetsRoot(savedAssets);
    EXPECT_EQ(good.load(), 200);
}

TEST(UserDefaultThreads, ConcurrentSetsGetsAndFlushesLoseNothing) {
    TempFolder dir;
    const std::string path = dir.file("UserDefault.xml");
    {
        engine::UserDefault settings(path);
        std::vector<std::thread> workers;
        for (int t = 0; t < 4; ++t) {
            workers.emplace_back([&settings, t] {
                for (int i = 0; i < 100; ++i) {
                    // The thread number in the key keeps workers from overwriting each other, so
                    // each must read back exactly what it set.
                    std::string key = "k" + std::to_string(t) + "_" + std::to_string(i);
                    settings.setInteger(key, i);
                    EXPECT_EQ(settings.getInteger(key, -1), i);
                    if (i % 25 == 0) {
                        EXPECT_TRUE(settings.flush());
                    }
                }
            });
        }
        for (auto& w : workers) w.join();
        ASSERT_TRUE(settings.flush());
    }
    // A second object on the same path sees only what reached the file.
    engine::UserDefault again(path);
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(again.getInteger("k" + std::to_string(t) + "_" + std::to_string(i), -1), i);
}

}  // namespace
