// Directory services on a temporary tree: what is listed and how, moving
// around, and the places behind the dialog's drive buttons.
#include "platform/dirs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "../scratch_dir.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Each test runs with the scratch directory as the current directory, so the relative names in the
// tests fall inside it. The current directory belongs to the whole process, so it has to be put
// back for whatever runs next.
class DirsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        startDir = dir_current();
        ASSERT_FALSE(scratch.path().empty());
        root = scratch.path();
        ASSERT_EQ(dir_change(root), 1);
    }
    void TearDown() override
    {
        // The fixture's members are destroyed after TearDown returns, so the process has left the
        // scratch tree before that object goes.
        dir_change(startDir);
        unsetenv("KINEMAX_DIR_ORDER");
    }
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }

    std::string startDir;
    ScratchDir scratch;
    std::string root; // the scratch directory, current during the test
};

// The pointer leads into the caller's list, so that list must be held in a variable while the
// entry is in use. Null when no name matches.
const DirEntry* findEntry(const std::vector<DirEntry>& list, const std::string& name)
{
    for (const DirEntry& e : list)
        if (e.name == name)
            return &e;
    return nullptr;
}

// A kept place is the directory itself, not its name: it is entered again
// after it has been renamed.
TEST_F(DirsTest, AKeptPlaceIsEnteredAgainAfterARename)
{
    ASSERT_EQ(mkdir("before", 0755), 0);
    ASSERT_EQ(dir_change("before"), 1);
    DirPlace place;
    ASSERT_EQ(dir_change(root), 1);
    ASSERT_EQ(rename("before", "after"), 0);
    EXPECT_EQ(place.enter(), 1);
    // The expected path carries the new name, which a path remembered from dir_change would not.
    EXPECT_EQ(dir_current(), root + "/after");
}

TEST_F(DirsTest, ListsFilesAndDirectoriesWithTheirKind)
{
    mkdir("Models", 0755);
    touch("orbit.mdl");
    touch("README");
    touch(".hidden");
    mkdir(".cache", 0755);
    // A link to a directory counts as a directory; a link that leads nowhere is still listed, with
    // isDirectory 0.
    symlink("Models", "toModels");
    symlink("nowhere", "dangling");

    struct Case {
        const char* name;
        int isDirectory;
    };
    const Case cases[] = {
        {".", 1},         {"..", 1},     {"Models", 1},   {"toModels", 1},
        {"orbit.mdl", 0}, {"README", 0}, {"dangling", 0},
    };
    std::vector<DirEntry> list = dir_list();
    // Five visible names plus . and .. make seven. With the size right and each name found below,
    // there is no room for a further entry.
    EXPECT_EQ(list.size(), sizeof cases / sizeof cases[0]);
    for (const Case& c : cases) {
        const DirEntry* e = findEntry(list, c.name);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->isDirectory, c.isDirectory) << c.name;
    }
    EXPECT_EQ(findEntry(list, ".hidden"), nullptr);
    EXPECT_EQ(findEntry(list, ".cache"), nullptr);
}

TEST_F(DirsTest, KeepsTheSystemOrderUnlessNameOrderIsAsked)
{
    const char* names[] = {"zeta", "Alpha", "beta", "m10", "m9", "Gamma"};
    for (const char* n : names)
        touch(n);
    mkdir("sub", 0755);

    // No name made here is hidden, so the raw readdir sequence can be compared with dir_list entry
    // by entry.
    std::vector<std::string> system;
    DIR* d = opendir(".");
    while (const dirent* e = readdir(d))
        system.push_back(e->d_name);
    closedir(d);
    std::vector<std::string> listed;
    for (const DirEntry& e : dir_list())
        listed.push_back(e.name);
    EXPECT_EQ(listed, system);

    setenv("KINEMAX_DIR_ORDER", "name", 1);
    listed.clear();
    for (const DirEntry& e : dir_list())
        listed.push_back(e.name);
    // Name order compares bytes: capitals come before small letters, so Gamma precedes beta, and
    // m10 precedes m9 because 1 is less than 9.
    const std::vector<std::string> sorted = {".",   "..", "Alpha", "Gamma", "beta",
                                             "m10", "m9", "sub",   "zeta"};
    EXPECT_EQ(listed, sorted);
}

TEST_F(DirsTest, ChangesDirectoryAndReportsFailureWithoutMoving)
{
    mkdir("Models", 0755);
    touch("plain");
    EXPECT_EQ(dir_change("./Models"), 1);
    EXPECT_EQ(dir_current(), root + "/Models");
    EXPECT_EQ(dir_change("./.."), 1);
    EXPECT_EQ(dir_current(), root);

    // Names are used exactly as the system gives them: no case folding.
    EXPECT_EQ(dir_change("./models"), 0);
    EXPECT_EQ(dir_change("./plain"), 0);
    EXPECT_EQ(dir_change(""), 0);
    EXPECT_EQ(dir_current(), root);
}

TEST_F(DirsTest, HandlesPathsFarLongerThanFixedBuffers)
{
    // Each level adds a slash and 60 letters, so 20 levels add 1220 characters and pass 1200
    // whatever the length of root.
    const std::string part(60, 'd');
    std::string expected = root;
    for (int i = 0; i < 20; i++) {
        ASSERT_EQ(mkdir(part.c_str(), 0755), 0);
        ASSERT_EQ(dir_change("./" + part), 1);
        expected += "/" + part;
    }
    EXPECT_GT(expected.size(), 1200u);
    EXPECT_EQ(dir_current(), expected);
    touch(std::string(200, 'f'));
    std::vector<DirEntry> list = dir_list();
    ASSERT_NE(findEntry(list, std::string(200, 'f')), nullptr);
}

TEST_F(DirsTest, RemovedDirectoryListsNothing)
{
    mkdir("gone", 0755);
    ASSERT_EQ(dir_change("./gone"), 1);
    rmdir((root + "/gone").c_str());
    // The process still stands in the removed directory, which no longer has a name: not even .
    // and .. are listed, and the path is empty.
    EXPECT_TRUE(dir_list().empty());
    EXPECT_EQ(dir_current(), "");
}

TEST_F(DirsTest, DrivePlacesAreHomeRootAndStart)
{
    mkdir("home", 0755);
    const char* oldHome = std::getenv("HOME");
    // Copied because setenv may replace the storage getenv pointed to; oldHome itself is later
    // tested for null alone, to tell an unset HOME from an empty one.
    std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", (root + "/home").c_str(), 1);

    EXPECT_EQ(dir_drive(1), 1);
    EXPECT_EQ(dir_current(), root + "/home");
    EXPECT_EQ(dir_drive(2), 1);
    EXPECT_EQ(dir_current(), "/");
    EXPECT_EQ(dir_drive(3), 1);
    EXPECT_EQ(dir_current(), dir_drive_path(3));
    // Two empty strings would also pass the comparison above.
    EXPECT_FALSE(dir_drive_path(3).empty());

    // A place that cannot be entered, or no place at all, changes nothing.
    setenv("HOME", (root + "/missing").c_str(), 1);
    ASSERT_EQ(dir_change(root), 1);
    EXPECT_EQ(dir_drive(1), 0);
    EXPECT_EQ(dir_drive(0), 0);
    EXPECT_EQ(dir_drive(4), 0);
    EXPECT_EQ(dir_current(), root);

    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

} // namespace
