/*
 * Checks that exportFileName turns a protocol name into a file name with the given extension:
 * characters such as '/', ':', '*', '?' and tabs become underscores, leading and trailing spaces
 * and dots are dropped, non-ASCII letters stay, and a name left empty falls back to the default
 * given.
 */
#include <gtest/gtest.h>

#include "export/exportfilename.h"

namespace {

TEST(ExportFileName, OfferedNameIsTheProtocolNameMadeSafe)
{
    struct Case {
        const char* protocolname;
        const char* name;
    };
    const Case cases[] = {
        {"Dipole Dipole 2m", "Dipole Dipole 2m.png"},
        {"line 3/4: a*b?", "line 3_4_ a_b_.png"},
        {"  ..hidden.. ", "hidden.png"},
        {"tab\there", "tab_here.png"},
        {"", "pseudosection.png"},
        {" . ", "pseudosection.png"},
        {"Müller", "Müller.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qv::exportFileName(c.protocolname, "pseudosection", "png"), c.name)
            << c.protocolname;
}

}  // namespace
