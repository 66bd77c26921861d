// The model file as a whole: the signature, the eight integers of the two
// main windows' places, then the model (PhysicsModel::save and load, in
// phymode2.cpp). Also the pieces both halves share: the reading of items,
// the encoding of texts that are not single plain words, and keeping a
// window that a file places on the screen.
//
// The main window's save and load are, in full:
//
//     ModelFileHead head = {{win x, y, width, height}, {palette ...}};
//     ModelSaveStatus saved = save_model_file(name, *theModel, head);
//     if (saved != MODEL_FILE_SAVED) ... a message window with the
//                                        interface's text for `saved` ...
//
//     ModelFileHead head = {current places of both windows};
//     ModelFileStatus status = load_model_file(name, *theModel, &head, file_open_regular);
//     if (status != MODEL_FILE_READ) ... a message window with the
//                                        interface's text for `status`;
//                                        nothing changed ...
//     else  ... setFname(name); place both windows from `head` ...
#pragma once

#include <cstdio>
#include <string>

class PhysicsModel;

// The first item of every model file, and the words that end the sections.
extern const char* const MODEL_SIGNATURE; // "KINEMAXVER2.0"
extern const char* const FIELD_SECTION;   // after the forces
extern const char* const GRAPH_SECTION;   // after the fields
extern const char* const SYSTEM_SECTION;  // after the graphs
extern const char* const NEW_OBJECT;      // after each particle's quantities
// The name and quantity of the record, in the force section, that holds the
// stop condition: to a reader that does not know it, a force through a
// quantity no particle carries, which acts on nothing.
extern const char* const STOP_CONDITION;

// The place of one window: its top-left corner and its size, in pixels.
struct WindowPlace {
    int x, y, width, height;
};

// Items 2-9 of the file: the world window's place, then the control
// palette's.
struct ModelFileHead {
    WindowPlace world;
    WindowPlace palette;
};

// What a load came to. In both failures the model is unchanged; the model
// names the failure and the interface says it in its own words.
enum ModelFileStatus {
    MODEL_FILE_READ = 0,
    MODEL_FILE_NOT_FOUND,  // no regular file of that name could be opened
    MODEL_FILE_NOT_KINEMAX // its first word is not the signature
};

// What a save came to; in every failure the old file, if there was one, is
// left exactly as it was.
enum ModelSaveStatus {
    MODEL_FILE_SAVED = 0,
    MODEL_FILE_IS_DIRECTORY,  // the name is a directory's
    MODEL_FILE_NOT_PLAIN,     // the name is a device's, a pipe's ...
    MODEL_FILE_READ_ONLY,     // the file there is marked read-only
    MODEL_FILE_DISK_FULL,     // no room (or over a size limit or quota)
    MODEL_FILE_NO_PERMISSION, // the directory may not be written
    MODEL_FILE_NO_FOLDER,     // the directory does not exist
    MODEL_FILE_NOT_SAVED,     // any other reason, or no name at all
    MODEL_FILE_SAVE_STATUSES  // the number of statuses
};

// Opens `path` for reading (mode "r") only when it is a regular file, never
// waiting in the open, and returns null otherwise: the platform's
// file_open_regular. It checks the descriptor it opened, so a name swapped
// for a FIFO after a check cannot hold the program; standard C++ cannot,
// which is why the model's callers hand it in.
typedef std::FILE* (*RegularFileOpener)(const char* path, const char* mode);

// Reads the model file `path`, opened once through `open`, into `model`
// (which replaces its settings and lists; see PhysicsModel::load). `head`
// comes in holding the windows' current places, and an integer the file
// does not give keeps its value; the places read are then kept on the
// screen (keep_window_on_screen). A path that `open` refuses (missing, a
// directory, a device or a pipe, which could block) is MODEL_FILE_NOT_FOUND;
// a first word other than the signature is MODEL_FILE_NOT_KINEMAX, and then
// `head` is unchanged too.
ModelFileStatus load_model_file(const char* path, PhysicsModel& model, ModelFileHead* head,
                                RegularFileOpener open);

// The same from an open file positioned at its start; the caller closes it.
ModelFileStatus read_model_file(std::FILE* file, PhysicsModel& model, ModelFileHead* head);

// Writes the whole file (signature, head, model) to an open file.
void write_model_file(std::FILE* file, PhysicsModel& model, const ModelFileHead& head);

// Saves the model as the file `path` so that nothing is lost whatever fails:
// through the installed saver (set_model_file_saver) when there is one, else
// everything is written to a new file in the same directory, flushed and
// synced, and only then renamed over `path`. Returns MODEL_FILE_SAVED, or
// why the model is not saved (and the old file is as it was). A link is
// followed: the file it names is replaced, the link stays. A replaced file
// keeps its permissions.
ModelSaveStatus save_model_file(const char* path, PhysicsModel& model, const ModelFileHead& head);

// Makes a written file durable before it is renamed (the platform's
// fsync); 0 on success. Without one, a save only flushes.
typedef int (*FileSync)(std::FILE* file);
void set_model_file_sync(FileSync sync);

// What writes a saved model to the disk: the platform's file_save, which
// keeps links, owners and hard links, can write in place where the folder
// may not be written, and leaves no temporary file behind. It replaces
// `path` by what `contents` writes and returns 0, or the reason: an errno
// value, or one of the two refusals below. The saver decides the file
// system's side alone; the sync above is then not used.
typedef int (*ModelFileContents)(std::FILE* out, void* context);
typedef int (*ModelFileSaver)(const char* path, ModelFileContents contents, void* context);
const int MODEL_SAVE_READ_ONLY = -1;   // becomes MODEL_FILE_READ_ONLY
const int MODEL_SAVE_NOT_REGULAR = -2; // becomes MODEL_FILE_NOT_PLAIN
void set_model_file_saver(ModelFileSaver saver);

// The screen the windows live on and the smallest window. A window's
// rectangle includes its edges, so one at x of width w covers the columns
// x ... x + w: the largest window (a maximised one) is 639 by 479.
const int MODEL_SCREEN_WIDTH = 640;
const int MODEL_SCREEN_HEIGHT = 480;
const int MODEL_MIN_WINDOW_SIZE = 100;

// A window placed by a file (written on another machine, or edited by
// hand) must stay where the user can reach it: its size is held within
// 100 ... 639 by 100 ... 479, and it is moved, as little as needed, to lie
// wholly on the screen. A place already on the screen is not changed.
void keep_window_on_screen(WindowPlace* place);

// Texts are single items of the file. A text that is empty, holds white
// space or control characters, equals one of the five words above or starts
// with '%' is written as '%' followed by the text with each white space,
// control character and '%' as %XX (two upper-case hexadecimal digits);
// every other text is written as it stands. Reading undoes it: a word that starts with '%' is
// decoded (a '%' not followed by two hexadecimal digits, or by 00, stands
// for itself), every other word is the text. A null text is written as the
// empty one.
std::string encode_model_text(const char* text);
std::string decode_model_text(const std::string& word);

// Item readers. White space before an item is skipped. A number item is
// read as a word and converted whole, as the C library converts numbers
// ("nan", "inf", 1e400 included); a word that is not wholly a number
// leaves the value as it was and is read again as the next item. An int
// too large for its type is held at the nearest one. A word is read whole,
// whatever its length; false at the end of the file.
bool read_model_word(std::FILE* file, std::string* word);
void read_model_int(std::FILE* file, int* value);
void read_model_double(std::FILE* file, double* value);
void read_model_float(std::FILE* file, float* value);

// Writes a text with "%s\n" after encoding it.
void write_model_text(std::FILE* file, const char* text);

// Writes a single-precision number (a monitor's range) with "%f\n" when
// that reads back as the same number, else in the shortest form that does
// (1e-07 for a range of 1e-7, which "%f" would make 0.000000).
void write_model_float(std::FILE* file, float value);
