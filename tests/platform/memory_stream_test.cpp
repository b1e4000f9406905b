#include "platform/services/MemoryStream.h"

#include <gtest/gtest.h>

namespace qz {
namespace {

TEST(MemoryStream, WritesGrowReadsStopAtTheEndAndSizeGoesThroughSeek) {
    TMemoryStream s;
    EXPECT_EQ(s.Write("abcdef", 6), 6);
    EXPECT_EQ(s.Size(), 6);
    EXPECT_EQ(s.Position(), 6);
    s.SetPosition(4);
    char buf[8] = {};
    EXPECT_EQ(s.Read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "ef");
    EXPECT_EQ(s.Read(buf, 8), 0);
    s.Seek(-3, soFromEnd);
    EXPECT_EQ(s.Write("XY", 2), 2);
    EXPECT_EQ(std::string(s.Bytes().begin(), s.Bytes().end()), "abcXYf");
}

}  // namespace
}  // namespace qz
