#include "model/modelfile.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "model/phymodel.h"
#include "model/shortest.h"

const char* const MODEL_SIGNATURE = "KINEMAXVER2.0";
const char* const FIELD_SECTION = "FIELD_SECTION";
const char* const GRAPH_SECTION = "GRAPH_SECTION";
const char* const SYSTEM_SECTION = "SYSTEM_SECTION";
const char* const NEW_OBJECT = "NEW_OBJECT";
const char* const STOP_CONDITION = "STOP_CONDITION";

namespace {

namespace fs = std::filesystem;

FileSync file_sync = nullptr;
ModelFileSaver file_saver = nullptr;

// White space as the scanning conversions see it.
bool is_space(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A character that cannot stand in a word: white space and control
// characters.
bool is_unwritable(unsigned char c)
{
    // Takes an unsigned char because bytes from 0x80 up would be negative in a signed char and
    // count as control characters; as it is they are written unchanged.
    return c <= ' ' || c == 0x7f;
}

// What an encoded text escapes: those and the escape character itself.
bool must_escape(unsigned char c)
{
    return is_unwritable(c) || c == '%';
}

bool is_marker(const char* text)
{
    for (const char* m : {MODEL_SIGNATURE, FIELD_SECTION, GRAPH_SECTION, SYSTEM_SECTION, NEW_OBJECT,
                          STOP_CONDITION})
        if (std::strcmp(text, m) == 0)
            return true;
    return false;
}

bool needs_encoding(const char* text)
{
    // An empty text would leave a blank line, which the word reader skips, taking the next item
    // instead. A leading '%' would be mistaken for the mark of an encoded text.
    if (!*text || *text == '%' || is_marker(text))
        return true;
    for (const char* c = text; *c; ++c)
        if (is_unwritable(static_cast<unsigned char>(*c)))
            return true;
    return false;
}

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Puts a word just read back in front of the stream: by seeking back over
// it where the stream can seek (a file, a string), else by pushing its
// characters back. Only a word that is no number comes back, so the
// reading of a good file costs nothing more than reading its words.
void unread_word(std::FILE* file, const std::string& word)
{
    if (std::fseek(file, -static_cast<long>(word.size()), SEEK_CUR) == 0)
        return;
    for (std::size_t i = word.size(); i-- > 0;)
        std::ungetc(static_cast<unsigned char>(word[i]), file);
}

// Reads the next word as a number when `parse` takes the whole of it; a
// word that is not wholly a number (a text out of step, "NEW_OBJECT" where
// a value belongs) leaves the value alone and stays to be read as the next
// item. Converting whole words, rather than scanning, keeps the letters of
// such a word: a scan for a number eats the "N" or "I" it took for the
// start of "nan" or "inf".
template <class T, class Parse>
void read_number_word(std::FILE* file, T* value, Parse parse)
{
    std::string word;
    if (!read_model_word(file, &word))
        return;
    char* end = nullptr;
    T v = parse(word.c_str(), &end);
    if (end == word.c_str() + word.size())
        *value = v;
    else
        unread_word(file, word);
}

void skip_space(std::FILE* file)
{
    int c;
    do
        c = std::getc(file);
    while (c != EOF && is_space(c));
    if (c != EOF)
        std::ungetc(c, file);
}

// The head's eight integers in file order.
int* head_item(ModelFileHead* head, int i)
{
    // Index 0-3 is the world window, 4-7 the palette, and i % 4 picks the field: 6 gives the
    // palette's width.
    WindowPlace* w = i < 4 ? &head->world : &head->palette;
    int* items[4] = {&w->x, &w->y, &w->width, &w->height};
    return items[i % 4];
}

void hold_within(int* v, int low, int high)
{
    if (*v < low)
        *v = low;
    if (*v > high)
        *v = high;
}

// A failed save, by the system's reason.
ModelSaveStatus save_failure(int error)
{
    switch (error) {
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return MODEL_FILE_DISK_FULL;
    case EACCES:
    case EPERM:
    case EROFS:
        return MODEL_FILE_NO_PERMISSION;
    case ENOENT:
    case ENOTDIR:
        return MODEL_FILE_NO_FOLDER;
    case EISDIR:
        return MODEL_FILE_IS_DIRECTORY;
    case MODEL_SAVE_READ_ONLY:
        return MODEL_FILE_READ_ONLY;
    case MODEL_SAVE_NOT_REGULAR:
        return MODEL_FILE_NOT_PLAIN;
    }
    return MODEL_FILE_NOT_SAVED;
}

// A new file of a name no other file has, beside `target`: created
// exclusively, so that an existing file is never opened. Its name holds at
// most the first 100 characters of the target's, so that it fits wherever
// the target's name fits.
std::FILE* create_beside(const fs::path& target, fs::path* temp, int* error)
{
    static unsigned long serial = 0;
    // An empty parent path, from a bare file name, puts the new file in the current directory.
    fs::path dir = target.parent_path();
    std::string base = "." + target.filename().string().substr(0, 100) + ".kinemax-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        ++serial;
        unsigned long stamp =
            static_cast<unsigned long>(fs::file_time_type::clock::now().time_since_epoch().count());
        *temp = dir / (base + std::to_string(stamp % 1000000007ul) + "-" + std::to_string(serial));
        errno = 0;
        std::FILE* f = std::fopen(temp->c_str(), "wx");
        if (f)
            return f;
        *error = errno;
        // Only a name already taken is worth another try, with the next serial; any other error
        // would recur. After 100 taken names the error left is EEXIST, which gives the general
        // message.
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

// Writes, flushes, syncs and closes; the first failure's reason in *error.
bool write_and_close(std::FILE* f, PhysicsModel& model, const ModelFileHead& head, int* error)
{
    errno = 0;
    write_model_file(f, model, head);
    // The order matters: fflush hands the buffered bytes to the system, and only then can the sync
    // reach them.
    bool ok = !std::ferror(f) && std::fflush(f) == 0 && (!file_sync || file_sync(f) == 0);
    if (!ok)
        *error = errno;
    errno = 0;
    // fclose comes first in the condition so that the file is closed even after a failure; testing
    // ok second keeps the earlier reason.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        *error = errno;
    }
    return ok;
}

// The file a save replaces: a link's target, so that the link stays.
fs::path save_target(const char* path)
{
    std::error_code ec;
    fs::path target(path);
    // symlink_status looks at the link itself, where status would follow it. Renaming onto the
    // link would replace the link, not the file it names.
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            return resolved;
    }
    return target;
}

// What a saver writes: the whole file.
struct SaveContents {
    PhysicsModel* model;
    const ModelFileHead* head;
};

int write_contents(std::FILE* out, void* context)
{
    SaveContents* c = static_cast<SaveContents*>(context);
    write_model_file(out, *c->model, *c->head);
    return !std::ferror(out);
}

} // namespace

void set_model_file_sync(FileSync sync)
{
    file_sync = sync;
}

void set_model_file_saver(ModelFileSaver saver)
{
    file_saver = saver;
}

std::string encode_model_text(const char* text)
{
    if (!text)
        text = "";
    // A '%' further inside does not call for encoding: "50%" is written as it is, while "a b"
    // becomes "%a%20b", an empty text "%" and "%x" becomes "%%25x".
    if (!needs_encoding(text))
        return text;
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "%";
    for (const char* c = text; *c; ++c) {
        unsigned char b = static_cast<unsigned char>(*c);
        if (must_escape(b)) {
            out += '%';
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += *c;
        }
    }
    return out;
}

std::string decode_model_text(const std::string& word)
{
    // Without the leading mark nothing is decoded, so a plain "50%20" keeps its characters, just
    // as the encoder wrote it.
    if (word.empty() || word[0] != '%')
        return word;
    std::string out;
    std::size_t i = 1;
    while (i < word.size()) {
        // The size test keeps both digits within the word; a '%' too near the end is copied as it
        // stands.
        if (word[i] == '%' && word.size() - i >= 3) {
            int high = hex_value(word[i + 1]);
            int low = hex_value(word[i + 2]);
            // %00 would end the text in the middle: it stands for itself.
            if (high >= 0 && low >= 0 && (high | low) != 0) {
                out += static_cast<char>(high * 16 + low);
                i += 3;
                continue;
            }
        }
        out += word[i++];
    }
    return out;
}

bool read_model_word(std::FILE* file, std::string* word)
{
    word->clear();
    skip_space(file);
    int c;
    while ((c = std::getc(file)) != EOF && !is_space(c))
        *word += static_cast<char>(c);
    // The white space that ended the word goes back, so the next reader starts right after the
    // word.
    if (c != EOF)
        std::ungetc(c, file);
    return !word->empty();
}

void read_model_int(std::FILE* file, int* value)
{
    read_number_word(file, value, [](const char* word, char** end) {
        long v = std::strtol(word, end, 10);
        if (v > INT_MAX)
            v = INT_MAX;
        if (v < INT_MIN)
            v = INT_MIN;
        return static_cast<int>(v);
    });
}

void read_model_double(std::FILE* file, double* value)
{
    read_number_word(file, value,
                     [](const char* word, char** end) { return std::strtod(word, end); });
}

void read_model_float(std::FILE* file, float* value)
{
    read_number_word(file, value,
                     [](const char* word, char** end) { return std::strtof(word, end); });
}

void write_model_float(std::FILE* file, float value)
{
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%f", static_cast<double>(value));
    float back = std::strtof(fixed, nullptr);
    if (back == value || (back != back && value != value)) {
        std::fprintf(file, "%s\n", fixed);
        return;
    }
    char shortest[64];
    shortest_text(shortest, sizeof shortest, value);
    std::fprintf(file, "%s\n", shortest);
}

void write_model_text(std::FILE* file, const char* text)
{
    std::fprintf(file, "%s\n", encode_model_text(text).c_str());
}

void keep_window_on_screen(WindowPlace* place)
{
    const int max_x = MODEL_SCREEN_WIDTH - 1, max_y = MODEL_SCREEN_HEIGHT - 1;
    // Sizes come first because the room left for the corner depends on them; held to at most 639
    // by 479, they keep the upper limits below from going negative. With x 600 and width 200, x
    // becomes 439, and 439 + 200 is the last column.
    hold_within(&place->width, MODEL_MIN_WINDOW_SIZE, max_x);
    hold_within(&place->height, MODEL_MIN_WINDOW_SIZE, max_y);
    hold_within(&place->x, 0, max_x - place->width);
    hold_within(&place->y, 0, max_y - place->height);
}

ModelFileStatus read_model_file(std::FILE* file, PhysicsModel& model, ModelFileHead* head)
{
    std::string word;
    read_model_word(file, &word);
    if (word != MODEL_SIGNATURE)
        return MODEL_FILE_NOT_KINEMAX;
    for (int i = 0; i < 8; ++i)
        read_model_int(file, head_item(head, i));
    keep_window_on_screen(&head->world);
    keep_window_on_screen(&head->palette);
    model.load(file);
    return MODEL_FILE_READ;
}

ModelFileStatus load_model_file(const char* path, PhysicsModel& model, ModelFileHead* head,
                                RegularFileOpener open)
{
    // One open, whose descriptor the opener checks: a check of the name
    // before an open by name would miss a FIFO put there in between.
    std::FILE* file = path ? open(path, "r") : nullptr;
    if (!file)
        return MODEL_FILE_NOT_FOUND;
    ModelFileStatus status = read_model_file(file, model, head);
    std::fclose(file);
    return status;
}

void write_model_file(std::FILE* file, PhysicsModel& model, const ModelFileHead& head)
{
    std::fprintf(file, "%s\n", MODEL_SIGNATURE);
    // head_item hands out writable pointers, so it works on a copy of the const head.
    ModelFileHead items = head;
    for (int i = 0; i < 8; ++i)
        std::fprintf(file, "%d\n", *head_item(&items, i));
    model.save(file);
}

ModelSaveStatus save_model_file(const char* path, PhysicsModel& model, const ModelFileHead& head)
{
    if (!path || !*path)
        return MODEL_FILE_NOT_SAVED;
    if (file_saver) {
        SaveContents contents = {&model, &head};
        int reason = file_saver(path, write_contents, &contents);
        return reason == 0 ? MODEL_FILE_SAVED : save_failure(reason);
    }
    fs::path target = save_target(path);
    std::error_code ec;
    fs::file_status old = fs::status(target, ec);
    bool replacing = fs::exists(old);
    if (fs::is_directory(old))
        return MODEL_FILE_IS_DIRECTORY;
    if (replacing && !fs::is_regular_file(old))
        return MODEL_FILE_NOT_PLAIN;
    const fs::perms writable =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (replacing && (old.permissions() & writable) == fs::perms::none)
        return MODEL_FILE_READ_ONLY;
    fs::path temp;
    int error = 0;
    std::FILE* f = create_beside(target, &temp, &error);
    if (!f)
        return save_failure(error);
    if (!write_and_close(f, model, head, &error)) {
        std::remove(temp.c_str());
        return save_failure(error);
    }
    if (replacing)
        fs::permissions(temp, old.permissions(), ec);
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        error = errno;
        std::remove(temp.c_str());
        return save_failure(error);
    }
    return MODEL_FILE_SAVED;
}
