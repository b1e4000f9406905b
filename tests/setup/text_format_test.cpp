/*
 * Checks how FormatText fills placeholders from a list of strings, and that it raises an Exception
 * for a format it cannot fill.
 */
#include "setup/TextFormat.h"

#include <gtest/gtest.h>

#include "platform/services/Exceptions.h"

namespace qz {
namespace {

struct FormatCase {
    const char* format;
    std::vector<std::string> arguments;
    const char* expected;
};

class FormatTextTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTextTest, FillsPlaceholders) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatText(c.format, c.arguments), c.expected);
}

// Indexes count from 0, and a plain %s takes the argument after the last one used. In "%1:s %s"
// with a, b, c the index picks b, so the next is c. "%%" uses up no argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatTextTest,
    testing::Values(
        FormatCase{"plain", {}, "plain"},
        FormatCase{"%s and %s", {"a", "b"}, "a and b"},
        FormatCase{"About QZ", {"system"}, "About QZ"},                      // unused argument
        FormatCase{"The %1:s %0:s ok", {"noun", "name"}, "The name noun ok"},  // indexed
        FormatCase{"%1:s %s", {"a", "b", "c"}, "b c"},                       // index sets the next
        FormatCase{"of %1:s. the %3:s %2:s", {"n", "P", "g", "P"}, "of P. the P g"},
        FormatCase{"100%% %s", {"x"}, "100% x"},
        FormatCase{"%S", {"upper"}, "upper"},
        FormatCase{"", {"x"}, ""}));

TEST(FormatTextErrors, MissingArgumentOrBadPlaceholderRaisesNamingTheFormat) {
    // With the single argument "only", the first two formats ask for one that is not there. The
    // others have an unknown type, an unfinished placeholder and an index without its colon.
    for (const char* format : {"%s %s", "%2:s", "%d", "tail %", "%1s"}) {
        try {
            FormatText(format, {"only"});
            // Records the failure without leaving the loop, so the remaining formats are still
            // tried.
            ADD_FAILURE() << "no error for " << format;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(format), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace qz
