#include "platform/services/Exceptions.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(Exceptions, StreamErrorsAreCaughtAsTheirBaseWithTheirMessage) {
    try {
        throw EFOpenError("Cannot open file \"a.zip\". Not found");
    } catch (const EStreamError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file \"a.zip\". Not found");
        EXPECT_STREQ(e.what(), "Cannot open file \"a.zip\". Not found");
    }
}

}  // namespace
}  // namespace qz
