/*
 * Reads a 7-byte array through ByteReader to show that a read or move past the end fails, and
 * checks the little-endian field helpers in both directions.
 */
#include "imagefiles/imagefiles.h"

#include <gtest/gtest.h>

TEST(ByteReader, TakesNothingPastTheEnd) {
    const uint8_t data[] = {1, 2, 3, 4, 5, 6, 7};
    ByteReader r(data, sizeof data);
    uint32_t v32 = 0;
    uint16_t v16 = 0;
    uint8_t v8 = 0;
    ASSERT_TRUE(r.Le32(&v32));
    EXPECT_EQ(v32, 0x04030201u);
    ASSERT_TRUE(r.Le16(&v16));
    EXPECT_EQ(v16, 0x0605);
    EXPECT_FALSE(r.Le16(&v16));
    // The failed two-byte read leaves the position at 6, so the last byte can still be read.
    EXPECT_EQ(r.Position(), 6u);
    ASSERT_TRUE(r.U8(&v8));
    EXPECT_EQ(v8, 7);
    EXPECT_FALSE(r.U8(&v8));
    EXPECT_FALSE(r.Skip(1));
    EXPECT_FALSE(r.Seek(8));
    ASSERT_TRUE(r.Seek(1));
    // Added to position 1, this count would wrap round to 0.
    EXPECT_FALSE(r.Skip(UINT64_MAX));
    uint8_t out[6] = {};
    EXPECT_FALSE(r.Take(out, 7));
    ASSERT_TRUE(r.Take(out, 6));
    EXPECT_EQ(out[5], 7);
    EXPECT_EQ(r.Peek(1), nullptr);
    ByteReader empty(nullptr, 100);
    EXPECT_EQ(empty.Remaining(), 0u);
}

TEST(ByteFields, LittleEndianRoundTrip) {
    uint8_t b[4];
    PutLe32(b, 0xFFFFFFFEu);
    EXPECT_EQ(GetLe32Signed(b), -2);
    PutLe16(b, 0xBEEF);
    EXPECT_EQ(GetLe16(b), 0xBEEF);
}
