#include "titles.h"

#ifndef KINEMAX_LANG
// Applies only when the build defines no language of its own, so a plain build is English and
// defining the macro as 1 gives Greek. The definition has to be in force when this unit is
// compiled, because the other units see lang only as an extern declaration.
#define KINEMAX_LANG 0
#endif
// Stops the build on any other value, since title_text does no range check. With 2, row 0 would
// show "STOP", the English text of row 1, and the last row, 68, would read titles[138], one past
// the end of the 138 entries.
static_assert(KINEMAX_LANG == 0 || KINEMAX_LANG == 1,
              "KINEMAX_LANG must be 0 (English) or 1 (Greek)");

// Has to agree with the literal 2 in the array's size and with the pairs in its initialiser;
// changing this number alone would make every row but 0 read the wrong entry.
const int NL_ = 2;
// A namespace-scope const is normally private to its unit; the extern declarations in the header
// are what let other units link to this one, to NL_ and to the table.
const int lang = KINEMAX_LANG;

// Greek texts are written in Latin capitals that the Greek glyph set shows
// with the Greek letter of the same key; lower-case letters stay Latin.
// The reserved rows keep their places so that the rows after them keep
// theirs; they hold empty texts so that no reader ever meets a null pointer.
// clang-format off
const char* const titles[] = {
    "RUN", "TREJE",                                          // TITLE_RUN
    "STOP", "STAMATA",                                       // TITLE_STOP
    "RESET", "EPANELABE",                                    // TITLE_RESET
    "WORLD", "KOSMOS",                                       // TITLE_WORLD
    "CONTROL", "ELEGXOS",                                    // TITLE_CONTROL
    "LOAD", "FORTVSE",                                       // TITLE_LOAD
    "PARTICLE", "SVMATIDIO",                                 // TITLE_PARTICLE
    "FIELD", "PEDIO",                                        // TITLE_FIELD
    "FORCE", "DYNAMH",                                       // TITLE_FORCE
    "GRAPH", "GRAFHMA",                                      // TITLE_GRAPH
    "ENGINE", "MHXANH",                                      // TITLE_ENGINE
    "VIEW", "MORFH",                                         // TITLE_VIEW
    "SAVE", "SVSE",                                          // TITLE_SAVE
    "EXIT", "EJODOS",                                        // TITLE_EXIT
    "LOAD MODEL", "FORTVSH MONTELOY",                        // TITLE_LOAD_MODEL
    "SAVE MODEL", "APOUHKEYSH MONTELOY",                     // TITLE_SAVE_MODEL
    "File", "ARXEIO",                                        // TITLE_FILE
    "Files", "ARXEIA",                                       // TITLE_FILES
    "Directories", "KATEYUYNSEIS",                           // TITLE_DIRECTORIES
    "NEW", "NEO",                                            // TITLE_NEW
    "DELETE", "SBHSE",                                       // TITLE_DELETE
    "QUANTITY", "YPOUEMA",                                   // TITLE_QUANTITY
    "LIST", "LISTA",                                         // TITLE_LIST
    "COLOR", "XRVMA",                                        // TITLE_COLOR
    "F Scale", "f KLIMAKA",                                  // TITLE_F_SCALE
    "V Scale", "v KLIMAKA",                                  // TITLE_V_SCALE
    "m=", "m=",                                              // TITLE_MASS_IS
    "Vz=", "vz=",                                            // TITLE_VZ_IS
    "Vy=", "vy=",                                            // TITLE_VY_IS
    "Vx=", "vx=",                                            // TITLE_VX_IS
    "Name", "ONOMA",                                         // TITLE_NAME
    "y=", "y=",                                              // TITLE_Y_IS
    "Value", "TIMH",                                         // TITLE_VALUE
    "Fz =", "fz =",                                          // TITLE_FZ_IS
    "Fy =", "fy =",                                          // TITLE_FY_IS
    "Fx =", "fx =",                                          // TITLE_FX_IS
    "GRAPHS", "GRAFHMATA",                                   // TITLE_GRAPHS
    "PARTICLES", "SVMATIDIA",                                // TITLE_PARTICLES
    "MONITOR", "OUONH",                                      // TITLE_MONITOR
    "MONITORS", "OUONES",                                    // TITLE_MONITORS
    "MESSAGE", "MYNHMA",                                     // TITLE_MESSAGE
    "Unable to find file", "ARXEIO DEN YPARXEI",             // TITLE_NO_SUCH_FILE
    "Not a Kinemax Model", "DEN EINAI MONTELO Kinhmaxs",     // TITLE_NOT_A_MODEL
    "Kinemax model loaded", "MONTELO Kinhmaxs FORTVUHKE",    // TITLE_MODEL_LOADED
    "Correct mass value", "H MAZA PREPEI NA EINAI UETIKH",   // TITLE_CORRECT_MASS
    "Unit/div", "MONAD./YPOD.",                              // TITLE_UNIT_PER_DIV
    "x min Value", "x ELAX. TIMH",                           // TITLE_X_MIN
    "x max Value", "x MEG. TIMH",                            // TITLE_X_MAX
    "x Divisions", "x YPOD/SEIS",                            // TITLE_X_DIVISIONS
    "y min Value", "y ELAX. TIMH",                           // TITLE_Y_MIN
    "y max Value", "y MEG. TIMH",                            // TITLE_Y_MAX
    "y Divisions", "y YPOD/SEIS",                            // TITLE_Y_DIVISIONS
    "Settings", "TIMES KLIMAKAS",                            // TITLE_SETTINGS
    "Store Monitors Data", "APOUHKEYSH TIMVN OUONHS",        // TITLE_STORE_MONITOR_DATA
    "Data are being stored", "TIMES APOUHKEYONTAI HDH",      // TITLE_DATA_BEING_STORED
    "Numerical Method", "ARIUMHTIKH MEUODOS",                // TITLE_NUMERICAL_METHOD
    "Method", "MEUODOS",                                     // TITLE_METHOD
    "Time interval", "BHMA XRONOY",                          // TITLE_TIME_INTERVAL
    "Maximum time interval", "MEGISTO BHMA XRONOY",          // TITLE_MAX_TIME_INTERVAL
    "Error tolerance", "ANOXH LAUOYS",                       // TITLE_ERROR_TOLERANCE
    "Strobe", "STROBOSKOPIO",                                // TITLE_STROBE
    "KINEMAX", "Kinhmax",                                    // TITLE_PRODUCT
    "", "",                                                  // TITLE_RESERVED_62
    "About", "About",                                        // TITLE_ABOUT
    "Version 1.2", "version 1.2",                            // TITLE_VERSION
    "", "",                                                  // TITLE_RESERVED_65
    "", "",                                                  // TITLE_RESERVED_66
    "", "",                                                  // TITLE_RESERVED_67
    "Give a file name", "DVSE ONOMA ARXEIOY",                // TITLE_GIVE_FILE_NAME
    "The model has unsaved changes.\nSave them before you quit?",
        "TO MONTELO EXEI ALLAGES.\nAPOUHKEYSH PRIN THN EJODO;", // TITLE_SAVE_CHANGES
    "QUIT", "EJODOS",                                        // TITLE_QUIT
    "BACK", "PISV",                                          // TITLE_GO_BACK
    "t =", "t =",                                            // TITLE_MODEL_TIME
    "Stop when", "STAMATA OTAN",                             // TITLE_STOP_WHEN
    "Run stopped by", "STAMATHSE LOGV TOY",                  // TITLE_STOPPED_BY
    "at t =", "STO t =",                                     // TITLE_STOPPED_AT
    "Name is a directory: not saved", "TO ONOMA EINAI KATEYUYNSH", // TITLE_SAVE_IS_DIRECTORY
    "Not a plain file: not saved", "DEN EINAI KANONIKO ARXEIO", // TITLE_SAVE_NOT_PLAIN
    "File is read-only: not saved", "ARXEIO MONO GIA ANAGNVSH", // TITLE_SAVE_READ_ONLY
    "Disk full: model not saved", "GEMATOS DISKOS: OXI APOUHKEYSH", // TITLE_SAVE_DISK_FULL
    "No permission: model not saved", "XVRIS ADEIA: OXI APOUHKEYSH", // TITLE_SAVE_NO_PERMISSION
    "No such folder: not saved", "DEN YPARXEI H KATEYUYNSH",  // TITLE_SAVE_NO_FOLDER
    "Unable to save model", "APOTYXIA APOUHKEYSHS MONTELOY", // TITLE_SAVE_FAILED
    "Data file cannot be opened", "TO ARXEIO DEN ANOIGEI",    // TITLE_DATA_CANNOT_OPEN
    "File in use by another monitor", "TO ARXEIO XRHSIMOPOIEITAI HDH", // TITLE_DATA_IN_USE
    "Data file could not be written", "APOTYXIA EGGRAFHS ARXEIOY", // TITLE_DATA_NOT_WRITTEN
};
// clang-format on

// One row of texts per name of TitleRow: a row added to the table without its
// name, or a name without its row, fails here.
static_assert(sizeof(titles) / sizeof(titles[0]) == 2 * TITLE_ROWS,
              "the table needs one row of two texts for every TitleRow");
