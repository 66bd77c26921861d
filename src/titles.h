// The interface-text table: every caption, title and message that exists in
// English and in Greek. Row r in the language in use is titles[NL_ * r + lang].
#pragma once

// Number of languages, the stride of the table.
extern const int NL_;
// Language in use, fixed when the program is built: 0 English, 1 Greek.
extern const int lang;
// TITLE_ROWS rows of two texts; callers copy the text they are handed and
// never change or free it.
const int TITLE_ROWS = 76;
extern const char* const titles[2 * TITLE_ROWS];

// Rows named where they are used.
enum TitleRow {
    TITLE_SAVE_CHANGES = 69, // the question before a changed model is left
    TITLE_QUIT = 70,         // its answer "quit without saving"
    TITLE_GO_BACK = 71,      // its answer "go back"
    TITLE_MODEL_TIME = 72,   // before the model's time in the world window's title
    TITLE_STOP_WHEN = 73,    // the engine dialog's stop condition
    TITLE_STOPPED_BY = 74,   // the message of a run that the condition stopped: who
    TITLE_STOPPED_AT = 75,   // and when
};

// Row `row` of the table in the language in use.
inline const char* title_text(int row)
{
    return titles[NL_ * row + lang];
}
