// A number field gives back the number it was filled with while its text is
// left alone, whatever the rounding of the form it is shown in, and reads a
// changed text as atof does.
#include "dialog/numfield.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog_util.h"
#include "toolkit/textbox.h"
#include "toolkit/view.h"

namespace {

struct Case {
    double value;
    int dec; // 0: the exponent form
    const char* shown;
};

TEST(NumberField, UntouchedTextKeepsTheNumberAChangedOneIsRead)
{
    const Case cases[] = {
        {0.00004, 4, "0.0000"},      {2.0 / 3.0, 4, "0.6667"},           {1e-9, 1, "0.0"},
        {123.456789, 2, "123.46"},   {1.23456789e-7, 0, "1.234568E-07"}, {-0.5, 0, "-5.000000E-01"},
        {1e300, 0, "1.000000E+300"},
    };
    View panel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        textBox box(&panel, Point(0, 0), 14);
        NumberField f(&box);
        if (c.dec == 0)
            f.show(c.value);
        else
            f.show(c.value, c.dec);
        EXPECT_EQ(textOf(&box), c.shown);
        EXPECT_EQ(f.changed(), 0);
        EXPECT_EQ(f.value(), c.value);

        box.setContent("0.25x");
        EXPECT_EQ(f.changed(), 1);
        EXPECT_EQ(f.value(), 0.25);
        box.setContent("");
        EXPECT_EQ(f.value(), 0.0);
        box.setContent(c.shown);
        EXPECT_EQ(f.changed(), 0);
        EXPECT_EQ(f.value(), c.value);
    }
}

} // namespace
