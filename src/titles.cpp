#include "titles.h"

#ifndef KINEMAX_LANG
#define KINEMAX_LANG 0
#endif
static_assert(KINEMAX_LANG == 0 || KINEMAX_LANG == 1,
              "KINEMAX_LANG must be 0 (English) or 1 (Greek)");

const int NL_ = 2;
const int lang = KINEMAX_LANG;

// Greek texts are written in Latin capitals that the Greek glyph set shows
// with the Greek letter of the same key; lower-case letters stay Latin.
// The reserved rows keep their places so that the rows after them keep
// theirs; they hold empty texts so that no reader ever meets a null pointer.
// clang-format off
const char* const titles[2 * TITLE_ROWS] = {
    "RUN", "TREJE",                                          //  0
    "STOP", "STAMATA",                                       //  1
    "RESET", "EPANELABE",                                    //  2
    "WORLD", "KOSMOS",                                       //  3
    "CONTROL", "ELEGXOS",                                    //  4
    "LOAD", "FORTVSE",                                       //  5
    "PARTICLE", "SVMATIDIO",                                 //  6
    "FIELD", "PEDIO",                                        //  7
    "FORCE", "DYNAMH",                                       //  8
    "GRAPH", "GRAFHMA",                                      //  9
    "ENGINE", "MHXANH",                                      // 10
    "VIEW", "MORFH",                                         // 11
    "SAVE", "SVSE",                                          // 12
    "EXIT", "EJODOS",                                        // 13
    "LOAD MODEL", "FORTVSH MONTELOY",                        // 14
    "SAVE MODEL", "APOUHKEYSH MONTELOY",                     // 15
    "File", "ARXEIO",                                        // 16
    "Files", "ARXEIA",                                       // 17
    "Directories", "KATEYUYNSEIS",                           // 18
    "NEW", "NEO",                                            // 19
    "DELETE", "SBHSE",                                       // 20
    "QUANTITY", "YPOUEMA",                                   // 21
    "LIST", "LISTA",                                         // 22
    "COLOR", "XRVMA",                                        // 23
    "F Scale", "f KLIMAKA",                                  // 24
    "V Scale", "v KLIMAKA",                                  // 25
    "m=", "m=",                                              // 26
    "Vz=", "vz=",                                            // 27
    "Vy=", "vy=",                                            // 28
    "Vx=", "vx=",                                            // 29
    "Name", "ONOMA",                                         // 30
    "y=", "y=",                                              // 31
    "Value", "TIMH",                                         // 32
    "Fz =", "fz =",                                          // 33
    "Fy =", "fy =",                                          // 34
    "Fx =", "fx =",                                          // 35
    "GRAPHS", "GRAFHMATA",                                   // 36
    "PARTICLES", "SVMATIDIA",                                // 37
    "MONITOR", "OUONH",                                      // 38
    "MONITORS", "OUONES",                                    // 39
    "MESSAGE", "MYNHMA",                                     // 40
    "Unable to find file", "ARXEIO DEN YPARXEI",             // 41
    "Not a Kinemax Model", "DEN EINAI MONTELO Kinhmaxs",     // 42
    "Kinemax model loaded", "MONTELO Kinhmaxs FORTVUHKE",    // 43
    "Correct mass value", "H MAZA PREPEI NA EINAI UETIKH",   // 44
    "Unit/div", "MONAD./YPOD.",                              // 45
    "x min Value", "x ELAX. TIMH",                           // 46
    "x max Value", "x MEG. TIMH",                            // 47
    "x Divisions", "x YPOD/SEIS",                            // 48
    "y min Value", "y ELAX. TIMH",                           // 49
    "y max Value", "y MEG. TIMH",                            // 50
    "y Divisions", "y YPOD/SEIS",                            // 51
    "Settings", "TIMES KLIMAKAS",                            // 52
    "Store Monitors Data", "APOUHKEYSH TIMVN OUONHS",        // 53
    "Data are being stored", "TIMES APOUHKEYONTAI HDH",      // 54
    "Numerical Method", "ARIUMHTIKH MEUODOS",                // 55
    "Method", "MEUODOS",                                     // 56
    "Time interval", "BHMA XRONOY",                          // 57
    "Maximum time interval", "MEGISTO BHMA XRONOY",          // 58
    "Error tolerance", "ANOXH LAUOYS",                       // 59
    "Strobe", "STROBOSKOPIO",                                // 60
    "KINEMAX", "Kinhmax",                                    // 61
    "", "",                                                  // 62
    "About", "About",                                        // 63
    "Version 1.2", "version 1.2",                            // 64
    "", "",                                                  // 65
    "", "",                                                  // 66
    "", "",                                                  // 67
    "Give a file name", "DVSE ONOMA ARXEIOY",                // 68
    "The model has unsaved changes.\nSave them before you quit?",
        "TO MONTELO EXEI ALLAGES.\nAPOUHKEYSH PRIN THN EJODO;", // 69
    "QUIT", "EJODOS",                                        // 70
    "BACK", "PISV",                                          // 71
    "t =", "t =",                                            // 72
    "Stop when", "STAMATA OTAN",                             // 73
    "Run stopped by", "STAMATHSE LOGV TOY",                  // 74
    "at t =", "STO t =",                                     // 75
};
// clang-format on
