// The interface-text table: its shape, both languages, and the language the
// build chose.
#include "titles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

const char* text(int row, int language)
{
    return titles[NL_ * row + language];
}

TEST(Titles, LanguageIsTheOneTheBuildChose)
{
    EXPECT_EQ(NL_, 2);
    EXPECT_EQ(lang, KINEMAX_LANG);
    EXPECT_TRUE(lang == 0 || lang == 1);
}

TEST(Titles, EveryRowHasBothTexts)
{
    for (int row = 0; row < TITLE_ROWS; row++)
        for (int l = 0; l < NL_; l++)
            ASSERT_NE(text(row, l), nullptr) << "row " << row << " language " << l;
}

// Rows spread over the table, in both languages, each under its name and at
// its fixed number; the rows after the reserved ones keep their places.
TEST(Titles, RowsGiveTheirTextsInBothLanguages)
{
    const struct {
        TitleRow name;
        int row;
        const char* english;
        const char* greek;
    } rows[] = {
        {TITLE_RUN, 0, "RUN", "TREJE"},
        {TITLE_WORLD, 3, "WORLD", "KOSMOS"},
        {TITLE_EXIT, 13, "EXIT", "EJODOS"},
        {TITLE_SAVE_MODEL, 15, "SAVE MODEL", "APOUHKEYSH MONTELOY"},
        {TITLE_F_SCALE, 24, "F Scale", "f KLIMAKA"},
        {TITLE_VZ_IS, 27, "Vz=", "vz="},
        {TITLE_MESSAGE, 40, "MESSAGE", "MYNHMA"},
        {TITLE_NOT_A_MODEL, 42, "Not a Kinemax Model", "DEN EINAI MONTELO Kinhmaxs"},
        {TITLE_CORRECT_MASS, 44, "Correct mass value", "H MAZA PREPEI NA EINAI UETIKH"},
        {TITLE_STORE_MONITOR_DATA, 53, "Store Monitors Data", "APOUHKEYSH TIMVN OUONHS"},
        {TITLE_NUMERICAL_METHOD, 55, "Numerical Method", "ARIUMHTIKH MEUODOS"},
        {TITLE_MAX_TIME_INTERVAL, 58, "Maximum time interval", "MEGISTO BHMA XRONOY"},
        {TITLE_PRODUCT, 61, "KINEMAX", "Kinhmax"},
        {TITLE_ABOUT, 63, "About", "About"},
        {TITLE_VERSION, 64, "Version 1.2", "version 1.2"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(r.name, r.row) << r.english;
        EXPECT_STREQ(title_text(r.name), lang ? r.greek : r.english) << "row " << r.row;
        EXPECT_STREQ(text(r.row, 0), r.english) << "row " << r.row;
        EXPECT_STREQ(text(r.row, 1), r.greek) << "row " << r.row;
        EXPECT_STREQ(titles[NL_ * r.row + lang], lang ? r.greek : r.english) << "row " << r.row;
    }
}

TEST(Titles, SomeRowsReadTheSameInBothLanguages)
{
    for (int row : {26, 31, 63})
        EXPECT_STREQ(text(row, 0), text(row, 1)) << "row " << row;
}

TEST(Titles, ReservedRowsAreEmpty)
{
    for (int row : {62, 65, 66, 67})
        for (int l = 0; l < NL_; l++)
            EXPECT_STREQ(text(row, l), "") << "row " << row;
}

// The Greek texts need only the Latin capitals that stand for Greek letters;
// a symbol that stays Latin is written in lower case. No capital without a
// Greek counterpart (Q, W) may appear.
TEST(Titles, GreekTextsUseOnlyMappedCapitals)
{
    for (int row = 0; row < TITLE_ROWS; row++) {
        const std::string greek = text(row, 1);
        for (char c : greek)
            EXPECT_TRUE(c != 'Q' && c != 'W') << "row " << row << ": " << greek;
    }
}

} // namespace
