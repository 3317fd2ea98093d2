// The platform layer's files, the same tests on Linux and on Windows
// (under wine64): replace and its undo, Append and its undo, Sync, the
// change check, a file held open by another reader, Unicode and long
// names, devices. Only the test's own set-up uses std::filesystem (with
// UTF-8 names through u8path); what is tested goes through FileSource and
// FileTarget alone.
#include "file_source.h"
#include "file_target.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace {

class FileLayerTest : public testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        folder_ = fs::temp_directory_path() / ("tarnsplit-layer-" + std::to_string(random()));
        fs::create_directories(folder_);
        path_ = name("table.csv");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    // A UTF-8 name in the test's folder.
    std::string name(const std::string& leaf) const { return (folder_ / fs::u8path(leaf)).u8string(); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
            found.push_back(entry.path().filename().u8string());
        return found;
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(fs::u8path(path), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(fs::u8path(path), std::ios::binary) << text;
    }
    static bool replace(const std::string& path, const std::string& text, bool sync = false) {
        FileTarget target;
        target.sync(sync);
        return target.open(path, false) && target.write(text.data(), text.size()) && target.commit();
    }
    static bool append(const std::string& path, const std::string& text, bool sync = false) {
        FileTarget target;
        target.sync(sync);
        return target.open(path, true) && target.write(text.data(), text.size()) && target.commit();
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(FileLayerTest, ReplacesOnlyWhenCommitted) {
    put(path_, "old\n");
    for (bool sync : {false, true}) {
        {
            FileTarget target;
            target.sync(sync);
            ASSERT_TRUE(target.open(path_, false));
            ASSERT_TRUE(target.write("new\n", 4));
            EXPECT_EQ(contents(path_), "old\n");  // the new text is beside it
            EXPECT_EQ(names().size(), 2u);
        }  // not committed: abandoned, the old file kept
        EXPECT_EQ(contents(path_), "old\n");
        EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
    }
    ASSERT_TRUE(replace(path_, "new\n"));
    EXPECT_EQ(contents(path_), "new\n");
    ASSERT_TRUE(replace(path_, "synced\n", true));
    EXPECT_EQ(contents(path_), "synced\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
    const std::string made = name("made.csv");  // a new file, synced
    ASSERT_TRUE(replace(made, "1\n", true));
    EXPECT_EQ(contents(made), "1\n");
}

TEST_F(FileLayerTest, AppendIsCutBackWhenAbandoned) {
    put(path_, "1,2");
    for (bool sync : {false, true}) {
        {
            FileTarget target;
            target.sync(sync);
            ASSERT_TRUE(target.open(path_, true));
            EXPECT_FALSE(target.empty());
            EXPECT_TRUE(target.lastLineOpen());
            ASSERT_TRUE(target.write("\n3,4\n", 5));
        }
        EXPECT_EQ(contents(path_), "1,2");
    }
    ASSERT_TRUE(append(path_, "\n3,4\n", true));
    EXPECT_EQ(contents(path_), "1,2\n3,4\n");
    {
        FileTarget target;
        ASSERT_TRUE(target.open(path_, true));
        EXPECT_FALSE(target.lastLineOpen());
    }
    // A file the append made is removed again; one committed stays.
    const std::string fresh = name("fresh.csv");
    {
        FileTarget target;
        ASSERT_TRUE(target.open(fresh, true));
        EXPECT_TRUE(target.empty());
        EXPECT_FALSE(target.lastLineOpen());
        ASSERT_TRUE(target.write("5\n", 2));
    }
    EXPECT_FALSE(fs::exists(fs::u8path(fresh)));
    ASSERT_TRUE(append(fresh, "5\n"));
    EXPECT_EQ(contents(fresh), "5\n");
}

TEST_F(FileLayerTest, Failures) {
    FileTarget folder;
    EXPECT_FALSE(folder.open(folder_.u8string(), false));
    EXPECT_EQ(folder.failure(), FileTarget::Failure::Folder);
    FileTarget appendToFolder;
    EXPECT_FALSE(appendToFolder.open(folder_.u8string(), true));
    EXPECT_EQ(appendToFolder.failure(), FileTarget::Failure::Folder);
    for (bool toAppend : {false, true}) {
        FileTarget missing;
        EXPECT_FALSE(missing.open(name("no/such/folder.csv"), toAppend));
        EXPECT_EQ(missing.failure(), FileTarget::Failure::Open);
        EXPECT_EQ(missing.error(), ENOENT);
    }
    FileTarget nameless;
    EXPECT_FALSE(nameless.open("", false));
    EXPECT_EQ(nameless.error(), ENOENT);

    FileSource absent;
    EXPECT_FALSE(absent.open(name("absent.csv")));
    EXPECT_EQ(absent.error(), ENOENT);
    FileSource source;
    ASSERT_TRUE(source.open(folder_.u8string()));  // a folder opens, and says what it is
    EXPECT_EQ(source.stamp().kind, platform::FileKind::Folder);
}

// A file its owner made read-only (on Windows: marked so) is left as it
// is; root may write any file, as an open for writing would.
TEST_F(FileLayerTest, RefusesAReadOnlyFile) {
    put(path_, "old\n");
    fs::permissions(path_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
#ifndef _WIN32
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
#endif
    for (bool toAppend : {false, true}) {
        FileTarget target;
        EXPECT_FALSE(target.open(path_, toAppend));
        EXPECT_EQ(target.error(), EACCES);
    }
    EXPECT_EQ(contents(path_), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
    fs::permissions(path_, fs::perms::owner_write, fs::perm_options::add);
}

// Reading: at any offset, its size, and the change check, which sees a
// change of size, and of the time of writing alone.
TEST_F(FileLayerTest, ReadsAndSeesChanges) {
    put(path_, "1,2\n3,4\n");
    FileSource source;
    ASSERT_TRUE(source.open(path_));
    EXPECT_EQ(source.size(), 8u);
    char bytes[8] = {};
    EXPECT_EQ(source.read(4, bytes, sizeof bytes), 4);
    EXPECT_EQ(std::string(bytes, 4), "3,4\n");
    EXPECT_EQ(source.read(8, bytes, sizeof bytes), 0);
    const platform::FileStamp before = source.stamp();
    ASSERT_TRUE(before.known);
    EXPECT_EQ(before.kind, platform::FileKind::Regular);
    EXPECT_EQ(before.size, 8u);
    EXPECT_FALSE(source.stamp().differsFrom(before));

    // The same size, written later.
    const fs::file_time_type written = fs::last_write_time(fs::u8path(path_));
    fs::last_write_time(fs::u8path(path_), written + std::chrono::seconds(3));
    EXPECT_TRUE(source.stamp().differsFrom(before));
    const platform::FileStamp retimed = source.stamp();
    // Longer, through another writer (the reader's own file stays open).
    ASSERT_TRUE(append(path_, "5,6\n"));
    EXPECT_EQ(source.stamp().size, 12u);
    EXPECT_TRUE(source.stamp().differsFrom(retimed));
    EXPECT_TRUE(platform::FileStamp{}.differsFrom(platform::FileStamp{}));  // unknown: changed
}

// Another reader holds the file open, as virus scanners and indexers do
// for a moment. POSIX replaces it regardless; Windows cannot while the
// holder refuses deletion, so the replace is tried again: it succeeds once
// the holder lets go, and fails with the old file kept if it never does.
TEST_F(FileLayerTest, AReplaceOverAFileHeldOpen) {
    put(path_, "old\n");
    {
        std::ifstream holder(fs::u8path(path_), std::ios::binary);
        ASSERT_TRUE(holder.is_open());
        FileTarget target;
        ASSERT_TRUE(target.open(path_, false));
        ASSERT_TRUE(target.write("new\n", 4));
#ifdef _WIN32
        EXPECT_FALSE(target.commit());
        EXPECT_EQ(target.failure(), FileTarget::Failure::Write);
        EXPECT_EQ(target.error(), EACCES);
        EXPECT_EQ(contents(path_), "old\n");
#else
        EXPECT_TRUE(target.commit());
        EXPECT_EQ(contents(path_), "new\n");
#endif
    }
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});

    put(path_, "old\n");
    auto holder = std::make_unique<std::ifstream>(fs::u8path(path_), std::ios::binary);
    ASSERT_TRUE(holder->is_open());
    FileTarget target;
    ASSERT_TRUE(target.open(path_, false));
    ASSERT_TRUE(target.write("new\n", 4));
    std::atomic<bool> committed{false};
    std::thread letGo([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        holder.reset();
    });
    committed = target.commit();
    letGo.join();
    EXPECT_TRUE(committed);
    EXPECT_EQ(contents(path_), "new\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
}

// Names of letters beyond ASCII, and a full name longer than the old
// 260-character limit (folders of 100 characters, four deep), replaced,
// appended to and read back.
TEST_F(FileLayerTest, UnicodeAndLongNames) {
    const std::string deep = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f');
    fs::create_directories(folder_ / fs::u8path(deep));
    const std::vector<std::string> leaves = {
        "caf\xC3\xA9 \xE2\x82\xAC.csv",                       // café €
        "\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9D\x84\x9E.txt",       // CJK and a letter beyond 16 bits
        deep + "/" + std::string(60, 'g') + "\xC3\xA9.csv",   // past 260 characters
    };
    for (const std::string& leaf : leaves) {
        const std::string path = name(leaf);
        ASSERT_TRUE(replace(path, "1\n")) << leaf;
        ASSERT_TRUE(replace(path, "2\n")) << leaf;
        ASSERT_TRUE(append(path, "3\n")) << leaf;
        EXPECT_EQ(contents(path), "2\n3\n") << leaf;
        FileSource source;
        ASSERT_TRUE(source.open(path)) << leaf;
        EXPECT_EQ(source.size(), 4u);
        char bytes[4] = {};
        EXPECT_EQ(source.read(0, bytes, 4), 4);
        EXPECT_EQ(std::string(bytes, 4), "2\n3\n");
        EXPECT_EQ(fs::path(fs::u8path(path)).filename().u8string(), fs::u8path(leaf).filename().u8string());
    }
    EXPECT_GT(name(leaves.back()).size(), 300u);
}

// A pipe whose reader takes nothing: the write waits until the interrupt
// says stop, and fails then, instead of holding the caller for ever.
TEST_F(FileLayerTest, AnInterruptEndsAWriteIntoAPipeNobodyReads) {
    class StopAfter : public tarnsplit::parallel::Interrupt {
    public:
        bool requested() override { return ++asked_ > 3; }
        int asked_ = 0;
    } stop;
#ifdef _WIN32
    const std::string pipe = "\\\\.\\pipe\\tarnsplit-layer-" + std::to_string(GetCurrentProcessId());
    const std::wstring wide(pipe.begin(), pipe.end());
    const HANDLE reader = CreateNamedPipeW(wide.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096,
                                           4096, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
#else
    const std::string pipe = name("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
#endif
    {
        FileTarget target;
        target.interruptWith(&stop);
        ASSERT_TRUE(target.open(pipe, false));
        const std::string text(1 << 22, 'x');  // more than any pipe holds
        EXPECT_FALSE(target.write(text.data(), text.size()));
        EXPECT_EQ(target.error(), EINTR);
        EXPECT_GT(stop.asked_, 3);
    }
#ifdef _WIN32
    CloseHandle(reader);
#else
    ::close(reader);
#endif
}

// A device is written straight into, never replaced by a file.
TEST_F(FileLayerTest, WritesIntoADevice) {
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/null";
#endif
    for (bool toAppend : {false, true}) {
        FileTarget target;
        ASSERT_TRUE(target.open(device, toAppend));
        ASSERT_TRUE(target.write("1,2\n", 4));
        ASSERT_TRUE(target.commit());
    }
    EXPECT_TRUE(names().empty());  // no temporary file left beside anything
}

}  // namespace
