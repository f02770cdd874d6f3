// 4x4 matrices, quaternions and the matrix stack.
#include "Matrix.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace stage {

namespace {

// Builds and combines the transforms for GL drawing. The Mat4 factories start from the default
// identity and overwrite the entries that differ, so the translation sits in m[12] to m[14]. Axis
// rotations pass through a quaternion: fromAxisAngle, then toMat4. MatrixStack multiplies onto its
// top and counts the calls that may alter it.
float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180;
}

}  // namespace

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    // Opposite edges must differ, or this divides by zero. With left 0 and right 480, m[0] is
    // 2/480 and m[12] is -1, so x = 0 lands on -1 and x = 480 on 1.
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = -2 / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    float f = 1 / std::tan(radians(fovYDegrees) / 2);
    Mat4 r;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    // Makes w equal -z, which gives the perspective divide; m[15] must therefore lose its identity
    // 1. With nearZ 1 and farZ 3, m[10] is -2 and m[14] is -3: z = -1 gives -1/1 = -1, z = -3
    // gives 3/3 = 1.
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::translation(float x, float y, float z) {
    Mat4 r;
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

Mat4 Mat4::scaling(float x, float y, float z) {
    Mat4 r;
    r.m[0] = x, r.m[5] = y, r.m[10] = z;
    return r;
}

Mat4 Mat4::rotation(const Vec3& axis, float degrees) {
    return Quaternion::fromAxisAngle(axis, degrees).toMat4();
}

Mat4 Mat4::fromAffine(const AffineTransform& t) {
    Mat4 r;
    r.m[0] = t.a, r.m[1] = t.b, r.m[4] = t.c, r.m[5] = t.d;
    r.m[12] = t.tx, r.m[13] = t.ty;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, c);
            r.m[c * 4 + row] = sum;
        }
    return r;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    float v[4];
    for (int row = 0; row < 4; ++row)
        v[row] = at(row, 0) * p.x + at(row, 1) * p.y + at(row, 2) * p.z + at(row, 3);
    // A w of 0 is replaced by 1, so the result is the undivided coordinates instead of infinities.
    float w = v[3] != 0 ? v[3] : 1;
    return {v[0] / w, v[1] / w, v[2] / w};
}

std::optional<Mat4> Mat4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [A | I], rows as plain arrays.
    float a[4][8];
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) a[row][c] = at(row, c), a[row][c + 4] = row == c ? 1.0f : 0.0f;
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int row = c + 1; row < 4; ++row)
            if (std::fabs(a[row][c]) > std::fabs(a[pivot][c])) pivot = row;
        // The pivot is the largest entry left in the column, so a zero on the diagonal is no
        // obstacle; if even that is tiny, no inverse is given. The limit is absolute: a uniform
        // scaling by 1e-13 counts as singular.
        if (std::fabs(a[pivot][c]) < 1e-12f) return std::nullopt;
        std::swap(a[c], a[pivot]);
        float k = 1 / a[c][c];
        for (float& x : a[c]) x *= k;
        for (int row = 0; row < 4; ++row) {
            if (row == c) continue;
            // Copied first, because the loop below overwrites a[row][c] when j reaches c.
            float f = a[row][c];
            for (int j = 0; j < 8; ++j) a[row][j] -= f * a[c][j];
        }
    }
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[c * 4 + row] = a[row][c + 4];
    return r;
}

Quaternion Quaternion::fromAxisAngle(const Vec3& axis, float degrees) {
    float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    if (length == 0) return {};
    // A quaternion holds half the angle, and dividing by the length makes the axis unit. For 90
    // degrees about (0, 0, 2), s is 0.707 / 2, so z and w both come out as 0.707.
    float half = radians(degrees) / 2, s = std::sin(half) / length;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quaternion Quaternion::fromYawPitchRoll(float yaw, float pitch, float roll) {
    return fromAxisAngle({0, 0, 1}, roll) * fromAxisAngle({1, 0, 0}, pitch) * fromAxisAngle({0, 1, 0}, yaw);
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Quaternion Quaternion::normalized() const {
    float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length == 0) return {};
    return {x / length, y / length, z / length, w / length};
}

Mat4 Quaternion::toMat4() const {
    // The formulas below give a pure rotation for unit quaternions alone, so a scaled one is
    // normalized first.
    Quaternion q = normalized();
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Mat4 r;
    r.m[0] = 1 - 2 * (yy + zz), r.m[4] = 2 * (xy - wz), r.m[8] = 2 * (xz + wy);
    r.m[1] = 2 * (xy + wz), r.m[5] = 1 - 2 * (xx + zz), r.m[9] = 2 * (yz - wx);
    r.m[2] = 2 * (xz - wy), r.m[6] = 2 * (yz + wx), r.m[10] = 1 - 2 * (xx + yy);
    return r;
}

Quaternion Quaternion::slerp(const Quaternion& a, const Quaternion& b, float t) {
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are one rotation: go the short way round.
    float sign = cosine < 0 ? -1.0f : 1.0f;
    // The cosine is now at least 0, so the angle is at most 90 degrees. For -0.5 at t = 0.5 it
    // becomes 0.5, the angle 60 degrees, and the weights 0.577 and -0.577.
    cosine *= sign;
    float wa = 1 - t, wb = t * sign;
    if (cosine < 0.9995f) {  // else nearly equal: a straight blend is exact enough and avoids 0 / 0
        float angle = std::acos(cosine), s = std::sin(angle);
        wa = std::sin((1 - t) * angle) / s;
        wb = std::sin(t * angle) / s * sign;
    }
    Quaternion r{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
    return r.normalized();
}

void MatrixStack::push() {
    // The copy equals the old top, so changes_ stays as it is.
    stack_.push_back(stack_.back());
}

void MatrixStack::pop() {
    // The bottom matrix stays, since top() needs one to return.
    if (stack_.size() == 1) return;
    stack_.pop_back();
    ++changes_;
}

void MatrixStack::load(const Mat4& matrix) {
    stack_.back() = matrix;
    ++changes_;
}

void MatrixStack::multiply(const Mat4& matrix) {
    stack_.back() = stack_.back() * matrix;
    ++changes_;
}

void MatrixStack::reset() {
    stack_.assign(1, Mat4());
    ++changes_;
}

}  // namespace stage
