// Saving a file so that a failure, a full disk or a kill never costs the old
// one, and so that a saved file stays what it was to the rest of the system:
// a link stays a link, hard links stay joined, the owner, group and
// permissions stay. The rules are in docs/modelfile.md ("Saving").
#pragma once
#include <cstdio>

// Writes the new contents into `out`; 1 when all of it was written.
typedef int (*FileContents)(std::FILE* out, void* context);

// Refusals that are no errno value of the system.
const int FILE_SAVE_READ_ONLY = -1;   // the file exists and nobody may write it
const int FILE_SAVE_NOT_REGULAR = -2; // the name is a device, a FIFO or a socket

// Replaces the file `path`, or creates it, with what `contents` writes. A
// relative path is taken from the current directory however deep it is. A
// link is followed (a dangling one creates its target). Returns 0 when the
// whole of the new contents is on the disk; otherwise the reason (one of the
// two above, or an errno value: EISDIR for a directory, ENOSPC, EFBIG,
// EACCES, ENOENT for a missing folder, ...), and the old file is as it was.
//
// Where the folder may be written, the contents go to a new file beside the
// old one (an unnamed one where the file system has them), which is synced
// and then renamed over the old one: atomic. Where it may not, or where a
// new file could not keep the old one's owner and group, or the file has a
// second hard link, the old file is written in place: its room is reserved
// first, so that a full disk is found before anything is overwritten.
// Temporary files that a killed save left behind are removed by the next
// save of the same name.
int file_save(const char* path, FileContents contents, void* context);

// 0 makes file_save go without unnamed temporary files, as on a file system
// that has none; 1 (the default) lets it use them where it can. For tests.
void file_save_allow_unnamed(int allow);

// 1 when `name` is the name of a temporary file that a save of `target`
// makes: "." and the first 100 bytes of target, ".kinemax-", digits, "-",
// digits. Nothing else is ever removed as a save's leftover.
int file_save_is_temporary(const char* name, const char* target);
