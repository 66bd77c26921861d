// Syncing a written file reports a full disk; a file is no terminal.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "platform/hostfile.h"

TEST(HostFile, SyncReportsAFullDiskAndAFileIsNoTerminal)
{
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::fputs("a model that does not fit", full);
    errno = 0;
    EXPECT_EQ(host_sync_file(full), -1);
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(full);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::fputs("KINEMAXVER2.0\n", file);
    EXPECT_EQ(host_sync_file(file), 0);
    EXPECT_EQ(host_is_terminal(file), 0);
    std::fclose(file);
}
