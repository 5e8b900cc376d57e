#include "graphics/math3d.h"

#include <cmath>
#include <cstring>

float SinTable[256];
float CosTable[256];

namespace {

// Sums and products are formed in extended precision, as the x87 unit does.
using Ext = long double;

constexpr Matrix4 kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

float Cos(int angle) { return CosTable[angle & 255]; }
float Sin(int angle) { return SinTable[angle & 255]; }

// A rotation about one axis: the identity with the cosine at elements c1
// and c2, the sine at element s and its negation at element ns.
void AxisRotation(Matrix4* m, int angle, int c1, int c2, int s, int ns) {
    *m = kIdentity;
    m->M[c1] = m->M[c2] = Cos(angle);
    m->M[s] = Sin(angle);
    m->M[ns] = -Sin(angle);
}

// Integer results truncate toward zero; values beyond the int32 range (and
// NaN) are pinned so that the conversion is always defined.
int32_t TruncToInt(Ext v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<Ext>(INT32_MAX)) return INT32_MAX;
    if (v <= static_cast<Ext>(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Applies the 3 x 3 part of m (plus the translation when `translate`) to
// (x, y, z), reading all three before anything is written, so in == out works.
template <typename In>
void Apply(const Matrix4* m, const In& v, bool translate, Ext out[3]) {
    const float* e = m->M;
    const Ext x = v.X, y = v.Y, z = v.Z;
    out[0] = Ext(e[0]) * x + Ext(e[4]) * y + Ext(e[8]) * z;
    out[1] = Ext(e[1]) * x + Ext(e[5]) * y + Ext(e[9]) * z;
    out[2] = Ext(e[2]) * x + Ext(e[6]) * y + Ext(e[10]) * z;
    if (translate) {
        out[0] += e[12];
        out[1] += e[13];
        out[2] += e[14];
    }
}

void ApplyFloat(const Matrix4* m, const Vector3* in, Vector3* out, int count, bool translate) {
    for (int i = 0; i < count; ++i) {
        Ext r[3];
        Apply(m, in[i], translate, r);
        out[i].X = static_cast<float>(r[0]);
        out[i].Y = static_cast<float>(r[1]);
        out[i].Z = static_cast<float>(r[2]);
    }
}

void ApplyInt(const Matrix4* m, const Vector3i* in, Vector3i* out, int count, bool translate) {
    for (int i = 0; i < count; ++i) {
        Ext r[3];
        Apply(m, in[i], translate, r);
        out[i].X = TruncToInt(r[0]);
        out[i].Y = TruncToInt(r[1]);
        out[i].Z = TruncToInt(r[2]);
    }
}

}  // namespace

void BuildSinCosTables() {
    const Ext step = 0.02454369260617026;  // 2 pi / 256 as a double
    for (int i = 0; i < 256; ++i) {
        const Ext angle = Ext(i) * step;
        CosTable[i] = static_cast<float>(std::cos(angle));
        SinTable[i] = static_cast<float>(std::sin(angle));
    }
}

void MatIdentity(Matrix4* m) { *m = kIdentity; }

void MatRotateX(Matrix4* m, int angle) { AxisRotation(m, angle, 5, 10, 9, 6); }
void MatRotateY(Matrix4* m, int angle) { AxisRotation(m, angle, 0, 10, 2, 8); }
void MatRotateZ(Matrix4* m, int angle) { AxisRotation(m, angle, 0, 5, 4, 1); }

void MatRotateXYZ(Matrix4* m, int ax, int ay, int az) {
    *m = kIdentity;
    const Ext ca = Cos(ax), sa = Sin(ax), cb = Cos(ay), sb = Sin(ay), cc = Cos(az), sc = Sin(az);
    const Ext casb = static_cast<float>(ca * sb);  // stored as a float before use
    float* e = m->M;
    e[0] = static_cast<float>(cb * cc);
    e[4] = static_cast<float>(cb * sc);
    e[8] = static_cast<float>(-sb);
    e[1] = static_cast<float>(sa * sb * cc - ca * sc);
    e[5] = static_cast<float>(ca * cc + sa * sb * sc);
    e[9] = static_cast<float>(sa * cb);
    e[2] = static_cast<float>(sa * sc + casb * cc);
    e[6] = static_cast<float>(casb * sc - sa * cc);
    e[10] = static_cast<float>(ca * cb);
}

void MatRotateTranslate(Matrix4* m, float tx, float ty, float tz, int ax, int ay, int az) {
    MatRotateXYZ(m, ax, ay, az);
    m->M[12] = tx;
    m->M[13] = ty;
    m->M[14] = tz;
}

void MatTranslate(Matrix4* m, float tx, float ty, float tz) {
    *m = kIdentity;
    m->M[12] = tx;
    m->M[13] = ty;
    m->M[14] = tz;
}

void MatMultiply(const Matrix4* a, const Matrix4* b, Matrix4* out) {
    Matrix4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            Ext sum = 0;
            for (int k = 0; k < 4; ++k) sum += Ext(b->M[row + 4 * k]) * Ext(a->M[k + 4 * col]);
            r.M[row + 4 * col] = static_cast<float>(sum);
        }
    }
    *out = r;
}

void MatTranspose(const Matrix4* src, Matrix4* dst) {
    const Matrix4 s = *src;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) dst->M[col + 4 * row] = s.M[row + 4 * col];
}

void RotateVectors(const Matrix4* m, const Vector3* in, Vector3* out, int count) {
    ApplyFloat(m, in, out, count, false);
}
void RotateVectorsInt(const Matrix4* m, const Vector3i* in, Vector3i* out, int count) {
    ApplyInt(m, in, out, count, false);
}
void TransformVectors(const Matrix4* m, const Vector3* in, Vector3* out, int count) {
    ApplyFloat(m, in, out, count, true);
}
void TransformVectorsInt(const Matrix4* m, const Vector3i* in, Vector3i* out, int count) {
    ApplyInt(m, in, out, count, true);
}
