// Sine and cosine tables over a circle of 256 steps, 4 x 4 float matrices
// built from them, and batch transforms of vectors.
#pragma once

#include <cstdint>

// Element k holds row k mod 4, column k div 4 (column-major); points are
// column vectors, and elements 12, 13, 14 hold the translation.
struct Matrix4 {
    float M[16];
};

// 16 bytes per vector; w is neither read nor written by the transforms.
struct Vector3 {
    float X, Y, Z, W;
};
struct Vector3i {
    int32_t X, Y, Z, W;
};

extern float SinTable[256];
extern float CosTable[256];

void BuildSinCosTables();
void MatIdentity(Matrix4* m);
void MatRotateX(Matrix4* m, int angle);
void MatRotateY(Matrix4* m, int angle);
void MatRotateZ(Matrix4* m, int angle);
void MatRotateXYZ(Matrix4* m, int ax, int ay, int az);
void MatRotateTranslate(Matrix4* m, float tx, float ty, float tz, int ax, int ay, int az);
void MatTranslate(Matrix4* m, float tx, float ty, float tz);
// out = B x A: the result applies A first, then B. out may be A or B.
void MatMultiply(const Matrix4* a, const Matrix4* b, Matrix4* out);
void MatTranspose(const Matrix4* src, Matrix4* dst);
void RotateVectors(const Matrix4* m, const Vector3* in, Vector3* out, int count);
void RotateVectorsInt(const Matrix4* m, const Vector3i* in, Vector3i* out, int count);
void TransformVectors(const Matrix4* m, const Vector3* in, Vector3* out, int count);
void TransformVectorsInt(const Matrix4* m, const Vector3i* in, Vector3i* out, int count);
