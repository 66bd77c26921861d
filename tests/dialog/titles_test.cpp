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

// Rows spread over the table, in both languages; the rows after the
// reserved ones keep their places.
TEST(Titles, RowsGiveTheirTextsInBothLanguages)
{
    const struct {
        int row;
        const char* english;
        const char* greek;
    } rows[] = {
        {0, "RUN", "TREJE"},
        {3, "WORLD", "KOSMOS"},
        {13, "EXIT", "EJODOS"},
        {15, "SAVE MODEL", "APOUHKEYSH MONTELOY"},
        {24, "F Scale", "f KLIMAKA"},
        {27, "Vz=", "vz="},
        {40, "MESSAGE", "MYNHMA"},
        {42, "Not a Kinemax Model", "DEN EINAI MONTELO Kinhmaxs"},
        {44, "Correct mass value", "H MAZA PREPEI NA EINAI UETIKH"},
        {53, "Store Monitors Data", "APOUHKEYSH TIMVN OUONHS"},
        {55, "Numerical Method", "ARIUMHTIKH MEUODOS"},
        {58, "Maximum time interval", "MEGISTO BHMA XRONOY"},
        {61, "KINEMAX", "Kinhmax"},
        {63, "About", "About"},
        {64, "Version 1.2", "version 1.2"},
    };
    for (const auto& r : rows) {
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
