// Directory services over POSIX: opendir/readdir for the listing, chdir and
// getcwd for the current directory, an open descriptor and fchdir for a
// place to come back to.
#include "platform/dirs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Taken before main runs, so that the third place is where the program
// started even after a dialog has moved the current directory.
const std::string startDirectory = dir_current();
const DirPlace startPlace;

int isHidden(const char* name)
{
    return name[0] == '.' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// Links and file systems that give no type are asked through stat, which
// follows links: a link to a directory is a directory the user can enter.
int isDirectory(DIR* dir, const dirent* e)
{
    if (e->d_type != DT_UNKNOWN && e->d_type != DT_LNK)
        return e->d_type == DT_DIR;
    struct stat st;
    if (fstatat(dirfd(dir), e->d_name, &st, 0) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? 1 : 0;
}

int sortByName(void)
{
    const char* order = std::getenv("KINEMAX_DIR_ORDER");
    return order != nullptr && std::strcmp(order, "name") == 0;
}

// "." and ".." first, then byte order of the names.
bool nameBefore(const DirEntry& a, const DirEntry& b)
{
    int ra = a.name == "." ? 0 : a.name == ".." ? 1 : 2;
    int rb = b.name == "." ? 0 : b.name == ".." ? 1 : 2;
    if (ra != rb)
        return ra < rb;
    return a.name < b.name;
}

std::string homeDirectory(void)
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return home;
    const passwd* pw = getpwuid(getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

} // namespace

std::vector<DirEntry> dir_list(void)
{
    std::vector<DirEntry> entries;
    DIR* dir = opendir(".");
    if (dir == nullptr)
        return entries;
    while (const dirent* e = readdir(dir)) {
        if (!isHidden(e->d_name))
            entries.push_back(DirEntry{e->d_name, isDirectory(dir, e)});
    }
    closedir(dir);
    if (sortByName())
        std::sort(entries.begin(), entries.end(), nameBefore);
    return entries;
}

int dir_change(const std::string& path)
{
    if (path.empty())
        return 0;
    return chdir(path.c_str()) == 0 ? 1 : 0;
}

std::string dir_current(void)
{
    std::string buf(256, '\0');
    for (;;) {
        if (getcwd(&buf[0], buf.size()) != nullptr)
            return std::string(buf.c_str());
        if (errno != ERANGE)
            return std::string();
        buf.resize(buf.size() * 2);
    }
}

std::string dir_drive_path(int drive)
{
    switch (drive) {
    case 1:
        return homeDirectory();
    case 2:
        return "/";
    case 3:
        return startDirectory;
    default:
        return std::string();
    }
}

// The starting place is entered through its descriptor, which a path too
// long for chdir does not stop.
int dir_drive(int drive)
{
    if (drive == 3)
        return startPlace.enter();
    return dir_change(dir_drive_path(drive));
}

DirPlace::DirPlace() : fd(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}

DirPlace::~DirPlace()
{
    if (fd >= 0)
        close(fd);
}

int DirPlace::enter() const
{
    return fd >= 0 && fchdir(fd) == 0 ? 1 : 0;
}

int dir_unusable_name(const char* name)
{
    if (std::strpbrk(name, "*?"))
        return 1;
    for (const char* c = name; *c; ++c)
        if (*c != ' ' && *c != '\t')
            return 0;
    return 1;
}
