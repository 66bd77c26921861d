// Every step works from the folder held open and a single name in it, so
// that a folder deeper than the system's path limit, or one renamed while
// the save runs, is no obstacle. The contents are made in memory first: the
// writing then either goes to a new file or, in place, only after the room
// for it has been reserved.
#include "platform/filesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int allowUnnamed = 1;
const int MAX_LINKS_FOLLOWED = 40;
const size_t TEMP_NAME_BYTES = 100;

// An open descriptor that closes itself.
class Fd {
public:
    explicit Fd(int d = -1) : fd(d) {}
    ~Fd() { reset(-1); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    void reset(int d)
    {
        if (fd >= 0)
            close(fd);
        fd = d;
    }
    int get() const { return fd; }

private:
    int fd;
};

// The file a save is for: its folder held open, its name there, and what
// the name holds now.
struct Place {
    Fd dir;
    std::string name;
    int exists = 0;
    struct stat st {};
};

std::string tempPrefix(const std::string& target)
{
    return "." + target.substr(0, TEMP_NAME_BYTES) + ".kinemax-";
}

// A name of this process's own: its number and a count.
std::string nextTempName(const std::string& target)
{
    static unsigned long serial = 0;
    return tempPrefix(target) + std::to_string(getpid()) + "-" + std::to_string(++serial);
}

// "a/b/c" is "a/b" and "c", "c" is "." and "c", "/c" is "/" and "c"; a name
// that ends in a slash names the folder itself.
void split(const std::string& path, std::string* dir, std::string* name)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        *dir = ".";
        *name = path;
        return;
    }
    *dir = slash == 0 ? "/" : path.substr(0, slash);
    *name = path.substr(slash + 1);
    if (name->empty())
        *name = ".";
}

const int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A path longer than the system's limit, opened one folder at a time.
int openFolderByParts(int at, const std::string& dir)
{
    int fd = openat(dir[0] == '/' ? AT_FDCWD : at, dir[0] == '/' ? "/" : ".", FOLDER_FLAGS);
    for (size_t start = 0; fd >= 0 && start < dir.size();) {
        size_t end = dir.find('/', start);
        if (end == std::string::npos)
            end = dir.size();
        std::string part = dir.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        int next = openat(fd, part.c_str(), FOLDER_FLAGS);
        int err = errno;
        close(fd);
        fd = next;
        errno = err;
    }
    return fd;
}

// A folder opened from `at` (an absolute path ignores it).
int openFolder(int at, const std::string& dir)
{
    int fd = openat(at, dir.c_str(), FOLDER_FLAGS);
    if (fd < 0 && errno == ENAMETOOLONG)
        fd = openFolderByParts(at, dir);
    return fd;
}

int readLink(int dir, const std::string& name, std::string* target)
{
    std::vector<char> buf(4096);
    ssize_t n = readlinkat(dir, name.c_str(), buf.data(), buf.size());
    if (n < 0)
        return errno;
    if (static_cast<size_t>(n) == buf.size())
        return ENAMETOOLONG;
    target->assign(buf.data(), static_cast<size_t>(n));
    return 0;
}

// Follows links to the name a save must write: a link stays a link, and a
// dangling one is made good by creating what it names.
int resolve(const char* path, Place* p)
{
    std::string dir, name;
    split(path, &dir, &name);
    p->dir.reset(openFolder(AT_FDCWD, dir));
    if (p->dir.get() < 0)
        return errno;
    for (int hops = 0;; ++hops) {
        p->name = name;
        if (fstatat(p->dir.get(), name.c_str(), &p->st, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(p->st.st_mode)) {
            p->exists = 1;
            return 0;
        }
        if (hops == MAX_LINKS_FOLLOWED)
            return ELOOP;
        std::string target;
        if (int err = readLink(p->dir.get(), name, &target))
            return err;
        split(target, &dir, &name);
        int next = openFolder(p->dir.get(), dir);
        if (next < 0)
            return errno;
        p->dir.reset(next);
    }
}

int sameFile(int dir, const std::string& name, int fd)
{
    struct stat named, opened;
    return fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev &&
           named.st_ino == opened.st_ino;
}

// A save holds its temporary file locked from before the file has a name
// until it is renamed, and the lock goes with the process: a temporary file
// that can be locked belongs to a save that was killed.
void removeIfAbandoned(int dir, const std::string& name)
{
    int flags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    Fd f(openat(dir, name.c_str(), O_RDONLY | flags));
    if (f.get() < 0)
        f.reset(openat(dir, name.c_str(), O_WRONLY | flags));
    struct stat st;
    if (f.get() < 0 || fstat(f.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        flock(f.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    if (sameFile(dir, name, f.get()))
        unlinkat(dir, name.c_str(), 0);
}

void removeStale(const Place& p)
{
    DIR* d = fdopendir(openFolder(p.dir.get(), "."));
    if (!d)
        return;
    std::vector<std::string> stale;
    while (const dirent* e = readdir(d))
        if (file_save_is_temporary(e->d_name, p.name.c_str()))
            stale.push_back(e->d_name);
    closedir(d);
    for (const std::string& name : stale)
        removeIfAbandoned(p.dir.get(), name);
}

int renderContents(FileContents contents, void* context, std::string* data)
{
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* f = open_memstream(&buf, &len);
    if (!f)
        return errno;
    int ok = contents(f, context) && !std::ferror(f);
    ok = std::fclose(f) == 0 && ok;
    if (ok)
        data->assign(buf, len);
    std::free(buf);
    return ok ? 0 : ENOMEM;
}

int writeAll(int fd, const std::string& data, off_t at)
{
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = pwrite(fd, data.data() + done, data.size() - done, at + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        done += static_cast<size_t>(n);
    }
    return 0;
}

int writeAndSync(int fd, const std::string& data)
{
    if (int err = writeAll(fd, data, 0))
        return err;
    return fsync(fd) == 0 ? 0 : errno;
}

// Refusals of the folder that writing the file in place may get past.
int folderRefusal(int err)
{
    return err == EACCES || err == EPERM || err == EROFS;
}

// One save of one place.
class Save {
public:
    Save(Place& p, const std::string& d) : place(p), data(d) {}

    // 0 when saved; else the reason, and *inPlace set when writing in
    // place may still do it.
    int replace(int* inPlace);
    int writeInPlace();

private:
    int create(int unnamed, std::string* temp);
    int createNamed(std::string* temp);
    int keepOwnerAndMode(int fd);
    int nameUnnamed(int fd, std::string* temp);
    int linkInto(int fd, const std::string& name);
    int reserve(int fd, off_t old);
    int dir() const { return place.dir.get(); }
    void discard(const std::string& temp)
    {
        if (!temp.empty())
            unlinkat(dir(), temp.c_str(), 0);
    }

    Place& place;
    const std::string& data;
};

// An unnamed file (none when `unnamed` is 0 or the system gives none),
// else a named one in *temp; locked either way before any other save can
// see it.
int Save::create(int unnamed, std::string* temp)
{
    temp->clear();
    mode_t mode = place.exists ? 0600 : 0666;
    if (unnamed) {
        int fd = openat(dir(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
        if (fd >= 0 && flock(fd, LOCK_EX) == 0)
            return fd;
        if (fd >= 0)
            close(fd);
    }
    // The system's reasons for refusing an unnamed file vary (a file system
    // without them, a removed folder): a named file is tried, and its
    // refusal is the one told.
    return createNamed(temp);
}

// A clean-up by another save may take the name between the creation and
// the lock: the file is kept only while the name is still its own.
int Save::createNamed(std::string* temp)
{
    mode_t mode = place.exists ? 0600 : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = nextTempName(place.name);
        int fd =
            openat(dir(), temp->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd >= 0 && flock(fd, LOCK_EX) == 0 && sameFile(dir(), *temp, fd))
            return fd;
        if (fd >= 0)
            close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The new file takes the old one's owner, group and permissions; 0 when the
// process may not give it them (the file is another user's).
int Save::keepOwnerAndMode(int fd)
{
    struct stat now;
    if (fstat(fd, &now) != 0)
        return 0;
    const struct stat& old = place.st;
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        fchown(fd, old.st_uid, old.st_gid) != 0)
        return 0;
    return fchmod(fd, old.st_mode & 07777) == 0;
}

int Save::linkInto(int fd, const std::string& name)
{
    std::string proc = "/proc/self/fd/" + std::to_string(fd);
    if (linkat(AT_FDCWD, proc.c_str(), dir(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    int err = errno;
    if (err == EEXIST)
        return err;
    if (linkat(fd, "", dir(), name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return err;
}

// A new file gets its name at once; a replacing one a temporary name to be
// renamed from, the one moment a kill can leave it behind.
int Save::nameUnnamed(int fd, std::string* temp)
{
    if (!place.exists && linkInto(fd, place.name) == 0)
        return 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temp = nextTempName(place.name);
        int err = linkInto(fd, *temp);
        if (err != EEXIST) {
            if (err)
                temp->clear();
            return err;
        }
    }
    temp->clear();
    return EEXIST;
}

int Save::replace(int* inPlace)
{
    *inPlace = 0;
    for (int unnamed = allowUnnamed;; unnamed = 0) {
        std::string temp;
        Fd file(create(unnamed, &temp));
        if (file.get() < 0) {
            *inPlace = place.exists && folderRefusal(errno);
            return errno;
        }
        int isUnnamed = temp.empty();
        if (place.exists && !keepOwnerAndMode(file.get())) {
            discard(temp);
            *inPlace = 1;
            return EPERM;
        }
        if (int err = writeAndSync(file.get(), data)) {
            discard(temp);
            return err;
        }
        // Where an unnamed file cannot be given a name, a named one instead.
        if (isUnnamed && nameUnnamed(file.get(), &temp) != 0)
            continue;
        if (!temp.empty() && renameat(dir(), temp.c_str(), dir(), place.name.c_str()) != 0) {
            int err = errno;
            discard(temp);
            *inPlace = place.exists && folderRefusal(err);
            return err;
        }
        fsync(dir());
        return 0;
    }
}

// The room is taken before the old text is touched, so that a full disk or
// a file-size limit is found while the old file is still whole. Where the
// file system cannot reserve room, the new text is first written after the
// old one, which the final truncation removes again.
int Save::reserve(int fd, off_t old)
{
    struct rlimit limit;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        data.size() > limit.rlim_cur)
        return EFBIG;
    if (data.empty() || fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(data.size())) == 0)
        return 0;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return errno;
    if (int err = writeAll(fd, data, old)) {
        if (ftruncate(fd, old) == 0)
            fsync(fd);
        return err;
    }
    return 0;
}

int Save::writeInPlace()
{
    Fd file(openat(dir(), place.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (file.get() < 0 || fstat(file.get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return FILE_SAVE_NOT_REGULAR;
    if (fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return errno;
    if (int err = reserve(file.get(), st.st_size))
        return err;
    // A shorter text is written padded with line ends to the old length in
    // the same write, so that a kill before the truncation leaves the new
    // model and blank lines, which a reader skips, not the old file's tail.
    std::string padded;
    if (static_cast<off_t>(data.size()) < st.st_size)
        padded = data + std::string(static_cast<size_t>(st.st_size) - data.size(), '\n');
    if (int err = writeAll(file.get(), padded.empty() ? data : padded, 0))
        return err;
    if (ftruncate(file.get(), static_cast<off_t>(data.size())) != 0 || fsync(file.get()) != 0)
        return errno;
    return 0;
}

int refusal(const Place& p)
{
    if (!p.exists)
        return 0;
    if (S_ISDIR(p.st.st_mode))
        return EISDIR;
    if (!S_ISREG(p.st.st_mode))
        return FILE_SAVE_NOT_REGULAR;
    return (p.st.st_mode & 0222) == 0 ? FILE_SAVE_READ_ONLY : 0;
}

} // namespace

int file_save(const char* path, FileContents contents, void* context)
{
    if (!path || !*path)
        return ENOENT;
    Place place;
    if (int err = resolve(path, &place))
        return err;
    if (int err = refusal(place))
        return err;
    std::string data;
    if (int err = renderContents(contents, context, &data))
        return err;
    removeStale(place);
    Save save(place, data);
    // A second hard link would keep the old file under its other name.
    int inPlace = place.exists && place.st.st_nlink > 1;
    if (!inPlace) {
        int err = save.replace(&inPlace);
        if (!inPlace)
            return err;
    }
    return save.writeInPlace();
}

void file_save_allow_unnamed(int allow)
{
    allowUnnamed = allow;
}

int file_save_is_temporary(const char* name, const char* target)
{
    std::string prefix = tempPrefix(target);
    if (std::strncmp(name, prefix.c_str(), prefix.size()) != 0)
        return 0;
    const char* c = name + prefix.size();
    for (int part = 0; part < 2; ++part) {
        if (part == 1 && *c++ != '-')
            return 0;
        if (*c < '0' || *c > '9')
            return 0;
        while (*c >= '0' && *c <= '9')
            ++c;
    }
    return *c == '\0';
}
