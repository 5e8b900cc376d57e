/*
 * Checks matrix and vector routines whose angles count 256 steps to a full turn and whose vectors
 * act as rows, so an x translation sits in element 12. The fixture fills the sine and cosine
 * tables before the test bodies run, because expected matrix entries are read straight from them.
 * Builders, transforms and products are then compared with results small enough to work out by
 * hand.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cstring>

class Math3d : public ::testing::Test {
protected:
    void SetUp() override { BuildSinCosTables(); }
};

TEST_F(Math3d, TablesAtTheQuarterTurns) {
    EXPECT_FLOAT_EQ(CosTable[0], 1.0f);
    EXPECT_FLOAT_EQ(SinTable[64], 1.0f);
    EXPECT_FLOAT_EQ(CosTable[128], -1.0f);
    EXPECT_FLOAT_EQ(SinTable[192], -1.0f);
    EXPECT_NEAR(SinTable[32], 0.70710678f, 1e-7);
    EXPECT_EQ(SinTable[0], 0.0f);
}

TEST_F(Math3d, RotationSignAndAngleWrap) {
    Matrix4 m, wrapped;
    MatRotateZ(&m, 64);
    MatRotateZ(&wrapped, 320);
    // 320 is 256 + 64, so both angles must pick the same table entries; memcmp demands identical
    // bits, not just close values.
    EXPECT_EQ(0, std::memcmp(&m, &wrapped, sizeof m));
    const Vector3 in[1] = {{1, 0, 0, 42}};
    Vector3 out[1] = {{9, 9, 9, 7}};
    RotateVectors(&m, in, out, 1);
    EXPECT_NEAR(out[0].X, 0, 1e-6);
    EXPECT_NEAR(out[0].Y, -1, 1e-6);
    EXPECT_NEAR(out[0].Z, 0, 1e-6);
    EXPECT_EQ(out[0].W, 7);  // w is never written

    // c1 and c2 index the cosines, s the positive sine and ms the negated one. For z the negated
    // sine is element 1, which is why +x turns toward -y above.
    struct Case { void (*build)(Matrix4*, int); int c1, c2, s, ms; } cases[] = {
        {MatRotateX, 5, 10, 9, 6}, {MatRotateY, 0, 10, 2, 8}, {MatRotateZ, 0, 5, 4, 1}};
    for (const auto& c : cases) {
        c.build(&m, 32);
        EXPECT_EQ(m.M[c.c1], CosTable[32]);
        EXPECT_EQ(m.M[c.c2], CosTable[32]);
        EXPECT_EQ(m.M[c.s], SinTable[32]);
        EXPECT_EQ(m.M[c.ms], -SinTable[32]);
        EXPECT_EQ(m.M[15], 1.0f);
    }
}

TEST_F(Math3d, IntegerTransformsTruncateTowardZero) {
    Matrix4 m;
    MatRotateZ(&m, 32);
    const Vector3i in[2] = {{10, 0, 0, 5}, {0, 0, 3, 6}};
    Vector3i out[2] = {};
    RotateVectorsInt(&m, in, out, 2);
    // 10 * 0.7071 is 7.07 on either side of zero, so -7 shows truncation where rounding down would
    // give -8.
    EXPECT_EQ(out[0].X, 7);
    EXPECT_EQ(out[0].Y, -7);
    EXPECT_EQ(out[0].Z, 0);
    EXPECT_EQ(out[1].Z, 3);
    EXPECT_EQ(out[0].W, 0);
    // Results beyond the int32 range are pinned, not undefined.
    MatTranslate(&m, 3e9f, -3e9f, 0.5f);
    const Vector3i big[1] = {{0, 0, 0, 0}};
    TransformVectorsInt(&m, big, out, 1);
    EXPECT_EQ(out[0].X, INT32_MAX);
    EXPECT_EQ(out[0].Y, INT32_MIN);
    EXPECT_EQ(out[0].Z, 0);
    RotateVectorsInt(&m, big, out, 0);  // count 0 does nothing
}

TEST_F(Math3d, TranslateAndMultiplyOrder) {
    Matrix4 t;
    MatTranslate(&t, 1.5f, 0, 0);
    Vector3 v[1] = {{1, 2, 3, 0}};
    TransformVectors(&t, v, v, 1);  // in == out
    EXPECT_EQ(v[0].X, 2.5f);
    EXPECT_EQ(v[0].Y, 2.0f);
    EXPECT_EQ(v[0].Z, 3.0f);

    // MatMultiply(A, B, out) applies A first: translate, then rotate.
    Matrix4 a, b;
    MatTranslate(&a, 1, 0, 0);
    MatRotateZ(&b, 64);
    // The origin moves to (1, 0, 0) and then turns to (0, -1, 0); in the opposite order it would
    // end at (1, 0, 0).
    MatMultiply(&a, &b, &a);  // output may be an input
    Vector3 p[1] = {{0, 0, 0, 0}};
    TransformVectors(&a, p, p, 1);
    EXPECT_NEAR(p[0].X, 0, 1e-6);
    EXPECT_NEAR(p[0].Y, -1, 1e-6);

    Matrix4 r;
    MatRotateTranslate(&r, 4, 5, 6, 10, 20, 30);
    Matrix4 rt = r;
    MatTranspose(&rt, &rt);
    EXPECT_EQ(rt.M[3], 4.0f);
    EXPECT_EQ(rt.M[1], r.M[4]);
    Matrix4 x;
    MatRotateXYZ(&x, 0, 0, 64);
    Matrix4 z;
    MatRotateZ(&z, 64);
    for (int k : {0, 1, 4, 5}) EXPECT_NEAR(x.M[k], z.M[k], 1e-6);  // about z alone, both agree
}

TEST_F(Math3d, CombinedRotationIsXAfterYAfterZ) {
    // MatRotateXYZ(ax, ay, az) equals Rx Ry Rz: z applied first, x last.
    const int angles[][3] = {{10, 20, 30}, {200, 77, 141}, {64, 32, 96}};
    for (const auto& a : angles) {
        Matrix4 rx, ry, rz, yz, xyz, combined;
        MatRotateX(&rx, a[0]);
        MatRotateY(&ry, a[1]);
        MatRotateZ(&rz, a[2]);
        // Since the first factor is applied first, z goes in before y here, and x joins last.
        MatMultiply(&rz, &ry, &yz);
        MatMultiply(&yz, &rx, &xyz);
        MatRotateXYZ(&combined, a[0], a[1], a[2]);
        for (int k = 0; k < 16; ++k) EXPECT_NEAR(combined.M[k], xyz.M[k], 1e-6) << a[0] << " " << k;
    }
}
