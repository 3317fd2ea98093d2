// tarnread's file reading on every machine the rule is built for, 32-bit
// ones included: a file of more than 4 GB (sparse, so it costs no disk) is
// read at offsets beyond 2^32, and its size is told whole.
#include "file_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(FileSource, ReadsBeyondFourGigabytes) {
    char path[] = "/tmp/tarnsplit-sparse-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const std::uint64_t offset = (std::uint64_t{9} << 29) - 2;  // 4.5 GB less two bytes
    const char tail[] = "1,2\n";
    const bool written = ::pwrite(fd, tail, 4, static_cast<off_t>(offset)) == 4;
    ::unlink(path);
    if (!written) {
        ::close(fd);
        GTEST_SKIP() << "this file system takes no file of 4.5 GB: " << std::strerror(errno);
    }
    FileSource source(fd);
    EXPECT_EQ(source.size(), offset + 4);
    char bytes[8] = {};
    EXPECT_EQ(source.read(offset, bytes, sizeof bytes), 4);
    EXPECT_STREQ(bytes, tail);
    EXPECT_EQ(source.read(offset + 4, bytes, sizeof bytes), 0);
}

}  // namespace
