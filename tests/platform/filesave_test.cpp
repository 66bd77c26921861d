// The names of a save's temporary files: the clean-up of a killed save's
// leftovers removes exactly these and nothing a user could have made.
#include "platform/filesave.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileSave, OnlyASavesOwnTemporaryNamesAreTaken)
{
    const std::string longName(150, 'n');
    const std::string longPrefix = "." + longName.substr(0, 100) + ".kinemax-";
    struct Case {
        std::string name, target;
        int temporary;
    };
    const Case cases[] = {
        {".m.kmx.kinemax-1-2", "m.kmx", 1},
        {".m.kmx.kinemax-4294967295-18446744073709551615", "m.kmx", 1},
        {longPrefix + "12-3", longName, 1},
        {".m.kmx.kinemax-1-2", "n.kmx", 0},
        {".m.kmx.kinemax-1-", "m.kmx", 0},
        {".m.kmx.kinemax--2", "m.kmx", 0},
        {".m.kmx.kinemax-1-2-3", "m.kmx", 0},
        {".m.kmx.kinemax-1-2.kmx", "m.kmx", 0},
        {".m.kmx.kinemax-a-2", "m.kmx", 0},
        {".m.kmx.kinemax-12", "m.kmx", 0},
        {"m.kmx.kinemax-1-2", "m.kmx", 0},
        {".m.kmx.kinemax-1-2", ".m.kmx", 0},
        {"." + longName + ".kinemax-12-3", longName, 0},
        {".m.kmx", "m.kmx", 0},
        {"m.kmx", "m.kmx", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_save_is_temporary(c.name.c_str(), c.target.c_str()), c.temporary)
            << c.name << " for " << c.target;
}

} // namespace
