// Directory services stand-in: list the current directory's entries with a
// directory flag, change and read the current directory, and the three
// places the file dialog offers in the place of drives. Names and paths are
// kept exactly as the file system gives them, whatever their length.
#pragma once
#include <string>
#include <vector>

struct DirEntry {
    std::string name;
    int isDirectory; // 1 for a directory, or a link to one, that may be entered
};

// Entries of the current directory, "." and ".." included, in the order the
// system yields them; names starting with a dot other than those two are
// hidden files and are left out. With KINEMAX_DIR_ORDER=name in the
// environment the entries come sorted by name instead ("." and ".." first),
// so that scripted sessions see the same list on every file system. Empty
// when the directory cannot be read.
std::vector<DirEntry> dir_list(void);

// 1 when `name` cannot name a file to create: blank, or holding a wildcard
// (* or ?). The file dialog offers the pattern "*.*", and on this system
// opening such a name for writing would make a file literally so named.
int dir_unusable_name(const char* name);

// Makes path the current directory; 1 on success, 0 (and nothing changed)
// on failure.
int dir_change(const std::string& path);

// The current directory as an absolute path; empty when the system cannot
// tell (for instance after the directory was removed).
std::string dir_current(void);

// The places behind the dialog's drive buttons: 1 the home directory, 2 the
// file-system root, 3 the directory the program started in. Empty for any
// other number or when the place is unknown.
std::string dir_drive_path(int drive);

// Makes the place of dir_drive_path(drive) current; 1 on success, 0 (and
// nothing changed) when it is unknown or cannot be entered.
int dir_drive(int drive);

// The current directory at the time it was made, held open so that it can
// be made current again however long its path is (a path longer than the
// system's limit cannot be entered by name) and wherever it has been moved
// or renamed meanwhile.
class DirPlace {
public:
    DirPlace();
    ~DirPlace();
    DirPlace(const DirPlace&) = delete;
    DirPlace& operator=(const DirPlace&) = delete;

    // Makes it the current directory again; 1 on success, 0 (and nothing
    // changed) when it could not be held or cannot be entered any more.
    int enter() const;

private:
    int fd; // the open directory, or -1
};
