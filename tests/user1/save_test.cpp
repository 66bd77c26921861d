// SAVE as the program makes it, through the platform's file_save: a folder
// the user may not write, links, hard links, owners, leftovers of a killed
// save, two programs saving one file, a full disk while writing in place,
// and a folder deeper than the system's path limit.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../scratch_dir.h"
#include "dialog/messadlg.h"
#include "model/modelfile.h"
#include "model/particle.h"
#include "model/phymodel.h"
#include "platform/dirs.h"
#include "platform/filesave.h"
#include "toolkit/applic.h"
#include "toolkit/event.h"
#include "toolkit/winmgr.h"
#include "user1.h"

namespace {

const ModelFileHead HEAD = {{150, 50, 350, 390}, {10, 10, 120, 350}};
const uid_t NOBODY = 65534;

std::string slurp(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& text)
{
    std::ofstream(path) << text;
}

std::vector<std::string> entries(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string& path)
{
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// A model of one particle, and the text a save of it writes.
struct Model {
    explicit Model(const char* particle = "ball") { model.add_particle(new Particle(particle)); }
    std::string text()
    {
        char* buf = nullptr;
        size_t size = 0;
        std::FILE* f = open_memstream(&buf, &size);
        write_model_file(f, model, HEAD);
        std::fclose(f);
        std::string t(buf, size);
        std::free(buf);
        return t;
    }
    // Null when saved, else the English message the main window shows.
    const char* save(const std::string& path)
    {
        ModelSaveStatus status = save_model_file(path.c_str(), model, HEAD);
        return status == MODEL_FILE_SAVED ? nullptr : titles[NL_ * save_failure_row(status)];
    }
    PhysicsModel model;
};

// The saver the program installs, for the time of one test, with or
// without the unnamed temporary files of the file system.
class ProgramSave : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        set_model_file_saver(file_save);
        file_save_allow_unnamed(GetParam());
    }
    void TearDown() override
    {
        set_model_file_saver(nullptr);
        file_save_allow_unnamed(1);
    }
    ScratchDir dir;
};

INSTANTIATE_TEST_SUITE_P(Temporaries, ProgramSave, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param ? "Unnamed" : "Named";
                         });

// Runs `save` in a child process as another user than the folder's owner:
// as root the child becomes nobody; otherwise the folder is made read-only
// for its owner, the user himself. The child's exit status is 0 when the
// save reported success.
int saveAsAnotherUser(const std::string& path)
{
    Model m;
    pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0))
            _exit(2);
        _exit(m.save(path) == nullptr ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 3;
}

// A shared class folder: the user may write the model but not the folder.
// The model is written in place, whole, under the same inode.
TEST_P(ProgramSave, WhereTheFolderMayNotBeWrittenTheFileIsWrittenInPlace)
{
    std::string folder = dir.file("class");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::string path = folder + "/model.kmx";
    spit(path, std::string(5000, 'x'));
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
    }
    ino_t inode = statOf(path).st_ino;

    EXPECT_EQ(saveAsAnotherUser(path), 0);
    chmod(folder.c_str(), 0755);
    EXPECT_EQ(slurp(path), Model().text());
    EXPECT_EQ(statOf(path).st_ino, inode);
    EXPECT_EQ(statOf(path).st_mode & 0777, 0666u);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"model.kmx"});
}

// A link stays a link, and a dangling one gets its target created, however
// it names it: relative, absolute, or through a second link.
TEST_P(ProgramSave, ADanglingLinkCreatesItsTarget)
{
    ASSERT_EQ(mkdir(dir.file("sub").c_str(), 0755), 0);
    struct Case {
        const char* link;
        std::string target;  // what the link holds
        const char* created; // the file the save must create
        const char* via;     // a second link on the way, or null
    };
    const Case cases[] = {
        {"relative.kmx", "sub/r.kmx", "sub/r.kmx", nullptr},
        {"absolute.kmx", dir.file("sub/a.kmx"), "sub/a.kmx", nullptr},
        {"chain.kmx", "sub/chain2.kmx", "sub/c.kmx", "sub/chain2.kmx"},
    };
    for (const Case& c : cases) {
        if (c.via) {
            ASSERT_EQ(symlink("c.kmx", dir.file(c.via).c_str()), 0);
        }
        ASSERT_EQ(symlink(c.target.c_str(), dir.file(c.link).c_str()), 0);
        Model m;
        EXPECT_EQ(m.save(dir.file(c.link)), nullptr) << c.link;
        EXPECT_TRUE(S_ISLNK(statOf(dir.file(c.link)).st_mode)) << c.link;
        EXPECT_TRUE(S_ISREG(statOf(dir.file(c.created)).st_mode)) << c.link;
        EXPECT_EQ(slurp(dir.file(c.created)), m.text()) << c.link;
    }
    // A link to a folder that does not exist creates nothing.
    ASSERT_EQ(symlink("none/x.kmx", dir.file("nowhere.kmx").c_str()), 0);
    EXPECT_STREQ(Model().save(dir.file("nowhere.kmx")), "No such folder: not saved");
    EXPECT_TRUE(S_ISLNK(statOf(dir.file("nowhere.kmx")).st_mode));
}

// Two names of one file stay one file: both show the new model.
TEST_P(ProgramSave, HardLinksStayJoined)
{
    std::string a = dir.file("a.kmx"), b = dir.file("b.kmx");
    spit(a, "KINEMAXVER2.0\nold\n");
    ASSERT_EQ(chmod(a.c_str(), 0640), 0);
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    Model m;
    EXPECT_EQ(m.save(a), nullptr);
    EXPECT_EQ(statOf(a).st_ino, statOf(b).st_ino);
    EXPECT_EQ(statOf(a).st_nlink, 2u);
    EXPECT_EQ(slurp(b), m.text());
    EXPECT_EQ(statOf(a).st_mode & 0777, 0640u);
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"a.kmx", "b.kmx"}));
}

// Written in place (two names), a file on a full disk keeps its old text:
// the room is reserved before anything is overwritten. The full disk is a
// limit on the size of the files this process writes.
TEST_P(ProgramSave, AFullDiskLeavesAFileWrittenInPlaceAsItWas)
{
    std::string a = dir.file("a.kmx"), b = dir.file("b.kmx");
    const std::string old_text = "KINEMAXVER2.0\nthe old model\n";
    spit(a, old_text);
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    void (*old_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const char* message = Model().save(a);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_STREQ(message, "Disk full: model not saved");
    EXPECT_EQ(slurp(b), old_text);
    EXPECT_EQ(statOf(a).st_size, static_cast<off_t>(old_text.size()));
}

// Saving as root over another user's file leaves it that user's, with its
// group and permissions.
TEST_P(ProgramSave, AFileKeepsItsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file to another user";
    std::string path = dir.file("theirs.kmx");
    spit(path, "old");
    ASSERT_EQ(chown(path.c_str(), NOBODY, NOBODY), 0);
    ASSERT_EQ(chmod(path.c_str(), 0604), 0);
    Model m;
    EXPECT_EQ(m.save(path), nullptr);
    struct stat st = statOf(path);
    EXPECT_EQ(st.st_uid, NOBODY);
    EXPECT_EQ(st.st_gid, static_cast<gid_t>(NOBODY));
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(slurp(path), m.text());
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"theirs.kmx"});
}

// A killed save may leave its temporary file; the next save of the name
// removes every one whose save is over, and nothing else: not the file of
// a save still running (it holds a lock on it), not a name of another
// pattern or of another model.
TEST_P(ProgramSave, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const std::vector<std::string> stale = {".m.kmx.kinemax-123-4", ".m.kmx.kinemax-99999999-1",
                                            ".m.kmx.kinemax-615523601-7"};
    const std::vector<std::string> kept = {".m.kmx.kinemax-77-1", ".m.kmx.kinemax-x",
                                           ".m.kmx.kinemax-1-2~", ".other.kmx.kinemax-1-2",
                                           "m.kmx.kinemax-1-2",   ".m.kmx.kinemax--1"};
    for (const std::string& name : stale)
        spit(dir.file(name), "partial");
    for (const std::string& name : kept)
        spit(dir.file(name), "partial");
    int running = open(dir.file(kept[0]).c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(flock(running, LOCK_EX), 0);

    Model m;
    EXPECT_EQ(m.save(dir.file("m.kmx")), nullptr);
    close(running);
    std::vector<std::string> expected = kept;
    expected.push_back("m.kmx");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entries(dir.path()), expected);
    EXPECT_EQ(slurp(dir.file("m.kmx")), m.text());
}

// Two programs saving one file over and over: each save is whole, the file
// is always one of the two models, and nothing is left beside it.
TEST_P(ProgramSave, TwoProgramsSavingOneFile)
{
    std::string path = dir.file("shared.kmx");
    Model first("first"), second("second");
    pid_t children[2];
    for (int k = 0; k < 2; ++k) {
        children[k] = fork();
        if (children[k] == 0) {
            Model& m = k ? second : first;
            for (int n = 0; n < 200; ++n)
                if (m.save(path) != nullptr)
                    _exit(1);
            _exit(0);
        }
    }
    int failures = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        failures += !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    EXPECT_EQ(failures, 0);
    std::string text = slurp(path);
    EXPECT_TRUE(text == first.text() || text == second.text()) << text;
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"shared.kmx"});
}

// What a save refuses, through the program's saver: the messages of the
// model's own save, and the old file as it was.
TEST_P(ProgramSave, RefusalsLeaveTheOldFile)
{
    std::string path = dir.file("model.kmx");
    spit(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {dir.path(), "Name is a directory: not saved"},
        {dir.path() + "/", "Name is a directory: not saved"},
        {dir.file("none/model.kmx"), "No such folder: not saved"},
        {"/dev/full", "Not a plain file: not saved"},
        {dir.file("fifo"), "Not a plain file: not saved"},
        {path, "File is read-only: not saved"},
        {dir.file(std::string(300, 'n')), "Unable to save model"},
        {"", "Unable to save model"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(Model().save(c.path), c.message) << c.path;
    EXPECT_EQ(slurp(path), "old");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"fifo", "model.kmx"}));
}

// A plain name while the current folder has been removed: nothing is
// written anywhere else.
TEST_P(ProgramSave, AFolderRemovedMeanwhileSavesNothing)
{
    std::string gone = dir.file("gone");
    ASSERT_EQ(mkdir(gone.c_str(), 0755), 0);
    int back = open(".", O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(chdir(gone.c_str()), 0);
    ASSERT_EQ(rmdir(gone.c_str()), 0);
    const char* message = Model().save("model.kmx");
    ASSERT_EQ(fchdir(back), 0);
    close(back);
    EXPECT_STREQ(message, "No such folder: not saved");
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

// A folder deeper than the system's path limit: 30 levels of folders of
// 200-character names below `top`, made and entered one at a time (no path
// of it can be used whole), and removed the same way.
class DeepFolder {
public:
    explicit DeepFolder(const std::string& top) : back(open(".", O_RDONLY | O_DIRECTORY))
    {
        if (chdir(top.c_str()) != 0)
            return;
        for (; levels < 30; ++levels)
            if (mkdir(name.c_str(), 0755) != 0 || chdir(name.c_str()) != 0)
                return;
    }
    ~DeepFolder()
    {
        for (; levels > 0; --levels) {
            for (const std::string& file : entries("."))
                unlink(file.c_str());
            if (chdir("..") != 0)
                break;
            rmdir(name.c_str());
        }
        if (fchdir(back) != 0)
            std::abort();
        close(back);
    }
    int complete() const { return levels == 30; }

private:
    const std::string name = std::string(200, 'd');
    int back;
    int levels = 0;
};

void closeEverything(User1* user)
{
    theApplication.removeClient(user);
    delete user;
    while (View* w = theWinMgr.getTopWindow())
        theWinMgr.deleteWindow(w);
    while (!theEventGenerator.isGUIQueueEmpty())
        delete theEventGenerator.getNextGUIEvent();
    while (!theEventGenerator.isClientQueueEmpty())
        delete theEventGenerator.getNextClientEvent();
}

// `kinemax orbit.kmx` and SAVE as back.kmx where the current folder lies
// deeper than the path limit: the names are used as they came, relative to
// the folder held open, and kept as they came.
TEST(DeepFolder, RelativeNamesLoadAndSave)
{
    ScratchDir dir;
    set_model_file_saver(file_save);
    DeepFolder deep(dir.path());
    ASSERT_TRUE(deep.complete());
    ASSERT_GT(dir_current().size(), 4096u);
    Model orbit("planet");
    spit("orbit.kmx", orbit.text());

    User1* user = new User1(2);
    user->loadChosen("orbit.kmx");
    EXPECT_EQ(dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow()), nullptr);
    EXPECT_STREQ(user->getFname(), "orbit.kmx");
    EXPECT_NE(user->getModel()->find_particle("planet"), nullptr);

    user->saveChosen("back.kmx");
    EXPECT_EQ(dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow()), nullptr);
    EXPECT_STREQ(user->getFname(), "back.kmx");
    EXPECT_EQ(slurp("back.kmx").substr(0, 14), "KINEMAXVER2.0\n");
    // A name kept as a full path (a file outside the starting folder) is
    // longer than the limit too: it is opened one folder at a time.
    std::string whole = dir_current() + "/whole.kmx";
    EXPECT_EQ(user->save(whole.c_str()), 1);
    EXPECT_EQ(dynamic_cast<MessageDialog*>(theWinMgr.getTopWindow()), nullptr);
    EXPECT_EQ(slurp("whole.kmx"), slurp("back.kmx"));
    closeEverything(user);
    set_model_file_saver(nullptr);
}

} // namespace
