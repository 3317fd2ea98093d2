// tarnwrite's file: a new text replaces the old only when committed, an
// append is cut back when abandoned, and neither leaves a temporary file.
#include "file_target.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileTargetTest : public testing::Test {
protected:
    void SetUp() override {
        char folder[] = "/tmp/tarnsplit-target-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        folder_ = folder;
        path_ = folder_ + "/table.csv";
    }
    void TearDown() override {
        for (const std::string& name : names()) ::unlink((folder_ + "/" + name).c_str());
        ::rmdir(folder_.c_str());
    }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        if (DIR* dir = ::opendir(folder_.c_str())) {
            while (dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") found.push_back(name);
            }
            ::closedir(dir);
        }
        return found;
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static void put(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string folder_, path_;
};

TEST_F(FileTargetTest, ReplacesOnlyWhenCommitted) {
    put(path_, "old\n");
    ::chmod(path_.c_str(), 0640);
    {
        FileTarget target;
        ASSERT_TRUE(target.open(path_, false));
        ASSERT_TRUE(target.write("new\n", 4));
        EXPECT_EQ(contents(path_), "old\n");  // the new text is beside it
        EXPECT_EQ(names().size(), 2u);
    }  // not committed: abandoned
    EXPECT_EQ(contents(path_), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});

    FileTarget target;
    ASSERT_TRUE(target.open(path_, false));
    ASSERT_TRUE(target.write("new\n", 4));
    ASSERT_TRUE(target.commit());
    EXPECT_EQ(contents(path_), "new\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
    struct stat status;
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The replaced file is held open across the rename and closed on another
// thread: once that is done, no descriptor of this process is left on a
// file of the folder, replaced or abandoned, and the old text's space is
// given back.
TEST_F(FileTargetTest, LeavesNoFileOpen) {
    auto openHere = [this] {
        int count = 0;
        if (DIR* fds = ::opendir("/proc/self/fd")) {
            while (dirent* entry = ::readdir(fds)) {
                char link[4096];
                const std::string fd = std::string("/proc/self/fd/") + entry->d_name;
                const ssize_t size = ::readlink(fd.c_str(), link, sizeof link - 1);
                if (size > 0 && std::string(link, static_cast<std::size_t>(size)).rfind(folder_, 0) == 0) ++count;
            }
            ::closedir(fds);
        }
        return count;
    };
    put(path_, std::string(1 << 20, 'x'));
    for (int k = 0; k < 3; ++k) {
        FileTarget target;
        ASSERT_TRUE(target.open(path_, false));
        ASSERT_TRUE(target.write("new\n", 4));
        if (k != 1) {  // the second abandoned
            ASSERT_TRUE(target.commit());
        }
    }
    BackgroundClose::drain();
    EXPECT_EQ(openHere(), 0);
    EXPECT_EQ(contents(path_), "new\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
}

// Root may write any file, as an open for writing would.
TEST_F(FileTargetTest, RefusesAReadOnlyFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write a read-only file";
    put(path_, "old\n");
    ::chmod(path_.c_str(), 0444);
    FileTarget target;
    EXPECT_FALSE(target.open(path_, false));
    EXPECT_EQ(target.error(), EACCES);
    FileTarget append;
    EXPECT_FALSE(append.open(path_, true));
    EXPECT_EQ(contents(path_), "old\n");
    EXPECT_EQ(names(), std::vector<std::string>{"table.csv"});
}

TEST_F(FileTargetTest, ReplacesWhatALinkPointsTo) {
    put(path_, "old\n");
    const std::string link = folder_ + "/link.csv";
    ASSERT_EQ(::symlink(path_.c_str(), link.c_str()), 0);
    FileTarget target;
    ASSERT_TRUE(target.open(link, false));
    ASSERT_TRUE(target.write("new\n", 4));
    ASSERT_TRUE(target.commit());
    struct stat status;
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(contents(path_), "new\n");
}

// A link whose file is missing (relative, and through a second link): the
// file is made where the links lead, and the links stay, replaced or
// appended to; with Sync too.
TEST_F(FileTargetTest, MakesTheFileADanglingLinkNames) {
    ASSERT_EQ(::symlink("made.csv", (folder_ + "/inner").c_str()), 0);
    ASSERT_EQ(::symlink("inner", (folder_ + "/outer").c_str()), 0);
    const std::string made = folder_ + "/made.csv";
    for (bool append : {false, true}) {
        ::unlink(made.c_str());
        FileTarget target;
        target.sync(true);
        ASSERT_TRUE(target.open(folder_ + "/outer", append)) << append;
        ASSERT_TRUE(target.write("1\n", 2));
        ASSERT_TRUE(target.commit());
        EXPECT_EQ(contents(made), "1\n");
        struct stat status;
        for (const char* link : {"/outer", "/inner"}) {
            ASSERT_EQ(::lstat((folder_ + link).c_str(), &status), 0);
            EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
        }
    }
}

// A name near the folder's limit is replaced as any other: the temporary
// name, longer by its own bytes, is cut short to fit (a UTF-8 character
// whole).
TEST_F(FileTargetTest, ReplacesAFileWithALongName) {
    auto euros = [](int n) {
        std::string text;
        while (n-- > 0) text += "\xE2\x82\xAC";
        return text;
    };
    for (const std::string& name : {std::string(240, 'a') + ".csv", std::string(255, 'b'),
                                    std::string(60, 'c') + euros(60) + ".csv"}) {
        const std::string path = folder_ + "/" + name;
        put(path, "old\n");
        FileTarget target;
        ASSERT_TRUE(target.open(path, false)) << name.size() << ": " << std::strerror(target.error());
        ASSERT_TRUE(target.write("new\n", 4));
        ASSERT_TRUE(target.commit());
        EXPECT_EQ(contents(path), "new\n");
        EXPECT_EQ(names(), std::vector<std::string>{name});
        ::unlink(path.c_str());
    }
}

// The text is the owner's alone until it is whole: the temporary file of
// a 0600 file is never readable by others, and the file keeps its mode.
TEST_F(FileTargetTest, TheTemporaryFileIsPrivate) {
    put(path_, "secret\n");
    ::chmod(path_.c_str(), 0600);
    const mode_t mask = ::umask(0);  // the widest a new file could be
    FileTarget target;
    ASSERT_TRUE(target.open(path_, false));
    ::umask(mask);
    for (const std::string& name : names()) {
        struct stat status;
        ASSERT_EQ(::stat((folder_ + "/" + name).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    ASSERT_TRUE(target.commit());
    struct stat status;
    ASSERT_EQ(::stat(path_.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// A pipe whose reader takes nothing: the write waits until the interrupt
// says stop, and fails then, instead of holding the caller for ever.
TEST_F(FileTargetTest, AnInterruptEndsAWriteIntoAPipeNobodyReads) {
    class StopAfter : public tarnsplit::parallel::Interrupt {
    public:
        bool requested() override { return ++asked_ > 3; }
        int asked_ = 0;
    } stop;
    const std::string pipe = folder_ + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FileTarget target;
    target.interruptWith(&stop);
    ASSERT_TRUE(target.open(pipe, false));
    const std::string text(1 << 22, 'x');  // more than any pipe holds
    EXPECT_FALSE(target.write(text.data(), text.size()));
    EXPECT_EQ(target.error(), EINTR);
    EXPECT_GT(stop.asked_, 3);
    ::close(reader);
}

TEST_F(FileTargetTest, AppendIsCutBackWhenAbandoned) {
    put(path_, "1,2");
    {
        FileTarget target;
        ASSERT_TRUE(target.open(path_, true));
        EXPECT_FALSE(target.empty());
        EXPECT_TRUE(target.lastLineOpen());
        ASSERT_TRUE(target.write("\n3,4\n", 5));
    }
    EXPECT_EQ(contents(path_), "1,2");
    {
        FileTarget target;
        ASSERT_TRUE(target.open(path_, true));
        ASSERT_TRUE(target.write("\n3,4\n", 5));
        ASSERT_TRUE(target.commit());
    }
    EXPECT_EQ(contents(path_), "1,2\n3,4\n");

    // A file the append made is removed again.
    const std::string fresh = folder_ + "/fresh.csv";
    {
        FileTarget target;
        ASSERT_TRUE(target.open(fresh, true));
        EXPECT_TRUE(target.empty());
        EXPECT_FALSE(target.lastLineOpen());
        ASSERT_TRUE(target.write("5\n", 2));
    }
    EXPECT_EQ(::access(fresh.c_str(), F_OK), -1);
}

TEST_F(FileTargetTest, WritesIntoAPipeThatIsRead) {
    const std::string pipe = folder_ + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    {
        FileTarget target;
        ASSERT_TRUE(target.open(pipe, false));
        ASSERT_TRUE(target.write("1,2\n", 4));
        ASSERT_TRUE(target.commit());
    }
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 4);
    EXPECT_STREQ(got, "1,2\n");
    ::close(reader);
    struct stat status;
    ASSERT_EQ(::lstat(pipe.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));  // still the pipe, not replaced by a file
}

TEST_F(FileTargetTest, Failures) {
    FileTarget folder;
    EXPECT_FALSE(folder.open(folder_, false));
    EXPECT_EQ(folder.failure(), FileTarget::Failure::Folder);
    FileTarget appendToFolder;
    EXPECT_FALSE(appendToFolder.open(folder_, true));
    EXPECT_EQ(appendToFolder.failure(), FileTarget::Failure::Folder);
    FileTarget missing;
    EXPECT_FALSE(missing.open(folder_ + "/no/such/folder.csv", false));
    EXPECT_EQ(missing.failure(), FileTarget::Failure::Open);
    EXPECT_EQ(missing.error(), ENOENT);

    // A pipe that nobody reads is refused at once, not waited on for ever.
    const std::string pipe = folder_ + "/pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (bool append : {false, true}) {
        FileTarget unread;
        EXPECT_FALSE(unread.open(pipe, append));
        EXPECT_EQ(unread.error(), ENXIO);
    }

    // A device is written straight into: /dev/full fails as a full disk.
    FileTarget full;
    if (!full.open("/dev/full", false)) GTEST_SKIP() << "no /dev/full";
    EXPECT_FALSE(full.write("1\n", 2));
    EXPECT_EQ(full.failure(), FileTarget::Failure::Write);
    EXPECT_EQ(full.error(), ENOSPC);
}

}  // namespace
