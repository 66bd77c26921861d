// The interface-text table: every caption, title and message that exists in
// English and in Greek. Row r in the language in use is titles[NL_ * r + lang].
#pragma once

// Number of languages, the stride of the table.
extern const int NL_;
// Language in use, fixed when the program is built: 0 English, 1 Greek.
extern const int lang;

// The rows by name. Callers name a row, never its number, so that rows can
// be added or renumbered here and in the table alone; titles.cpp checks at
// compile time that the table has exactly one row per name, in this order.
// A new row goes at the end, above TITLE_ROWS.
enum TitleRow {
    TITLE_RUN = 0,
    TITLE_STOP = 1,
    TITLE_RESET = 2,
    TITLE_WORLD = 3,
    TITLE_CONTROL = 4,
    TITLE_LOAD = 5,
    TITLE_PARTICLE = 6,
    TITLE_FIELD = 7,
    TITLE_FORCE = 8,
    TITLE_GRAPH = 9,
    TITLE_ENGINE = 10,
    TITLE_VIEW = 11,
    TITLE_SAVE = 12,
    TITLE_EXIT = 13,
    TITLE_LOAD_MODEL = 14,
    TITLE_SAVE_MODEL = 15,
    TITLE_FILE = 16,
    TITLE_FILES = 17,
    TITLE_DIRECTORIES = 18,
    TITLE_NEW = 19,
    TITLE_DELETE = 20,
    TITLE_QUANTITY = 21,
    TITLE_LIST = 22,
    TITLE_COLOR = 23,
    TITLE_F_SCALE = 24,
    TITLE_V_SCALE = 25,
    TITLE_MASS_IS = 26,
    TITLE_VZ_IS = 27,
    TITLE_VY_IS = 28,
    TITLE_VX_IS = 29,
    TITLE_NAME = 30,
    TITLE_Y_IS = 31,
    TITLE_VALUE = 32,
    TITLE_FZ_IS = 33,
    TITLE_FY_IS = 34,
    TITLE_FX_IS = 35,
    TITLE_GRAPHS = 36,
    TITLE_PARTICLES = 37,
    TITLE_MONITOR = 38,
    TITLE_MONITORS = 39,
    TITLE_MESSAGE = 40,
    TITLE_NO_SUCH_FILE = 41,
    TITLE_NOT_A_MODEL = 42,
    TITLE_MODEL_LOADED = 43,
    TITLE_CORRECT_MASS = 44,
    TITLE_UNIT_PER_DIV = 45,
    TITLE_X_MIN = 46,
    TITLE_X_MAX = 47,
    TITLE_X_DIVISIONS = 48,
    TITLE_Y_MIN = 49,
    TITLE_Y_MAX = 50,
    TITLE_Y_DIVISIONS = 51,
    TITLE_SETTINGS = 52,
    TITLE_STORE_MONITOR_DATA = 53,
    TITLE_DATA_BEING_STORED = 54,
    TITLE_NUMERICAL_METHOD = 55,
    TITLE_METHOD = 56,
    TITLE_TIME_INTERVAL = 57,
    TITLE_MAX_TIME_INTERVAL = 58,
    TITLE_ERROR_TOLERANCE = 59,
    TITLE_STROBE = 60,
    TITLE_PRODUCT = 61,
    TITLE_RESERVED_62 = 62,
    TITLE_ABOUT = 63,
    TITLE_VERSION = 64,
    TITLE_RESERVED_65 = 65,
    TITLE_RESERVED_66 = 66,
    TITLE_RESERVED_67 = 67,
    TITLE_GIVE_FILE_NAME = 68,
    TITLE_SAVE_CHANGES = 69,
    TITLE_QUIT = 70,
    TITLE_GO_BACK = 71,
    TITLE_MODEL_TIME = 72,        // before the model's time in the world window's title
    TITLE_STOP_WHEN = 73,         // the engine dialog's stop condition
    TITLE_STOPPED_BY = 74,        // the message of a run that the condition stopped: who
    TITLE_STOPPED_AT = 75,        // and when
    TITLE_SAVE_IS_DIRECTORY = 76, // a failed save: why, in at most 31 characters
    TITLE_SAVE_NOT_PLAIN = 77,
    TITLE_SAVE_READ_ONLY = 78,
    TITLE_SAVE_DISK_FULL = 79,
    TITLE_SAVE_NO_PERMISSION = 80,
    TITLE_SAVE_NO_FOLDER = 81,
    TITLE_SAVE_FAILED = 82,
    TITLE_DATA_CANNOT_OPEN = 83, // a monitor's data file: the notices of its failures
    TITLE_DATA_IN_USE = 84,
    TITLE_DATA_NOT_WRITTEN = 85,
    TITLE_ROWS // the number of rows
};

// TITLE_ROWS rows of NL_ texts; callers copy the text they are handed and
// never change or free it.
extern const char* const titles[];

// Row `row` of the table in the language in use.
inline const char* title_text(TitleRow row)
{
    return titles[NL_ * row + lang];
}
