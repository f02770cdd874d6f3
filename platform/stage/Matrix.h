// 3D math for GL drawing: 4x4 matrices, a matrix stack and quaternion rotations.
#pragma once

#include <optional>
#include <vector>

#include "Geometry.h"

namespace stage {

// A point or direction in 3D.
struct Vec3 {
    float x = 0, y = 0, z = 0;  // coordinates
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
};

// A 4x4 matrix in column-major order, as GL takes it; points are columns (M * p).
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    static Mat4 identity() { return {}; }
    // Maps the box left..right, bottom..top, -nearZ..-farZ onto GL's clip cube.
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // A camera at the origin looking down -z with a vertical field of view in degrees.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    static Mat4 translation(float x, float y, float z);
    static Mat4 scaling(float x, float y, float z);
    // Turns counter-clockwise (seen from the axis' tip) by degrees about an axis (need not be unit length).
    static Mat4 rotation(const Vec3& axis, float degrees);
    // The 2D node transform as a matrix acting on x and y.
    static Mat4 fromAffine(const AffineTransform& t);

    float at(int row, int column) const { return m[column * 4 + row]; }
    // This matrix applied after `o`: (A * B) p = A (B p).
    Mat4 operator*(const Mat4& o) const;
    // Transforms a point, dividing by w.
    Vec3 transformPoint(const Vec3& p) const;
    // The inverse, or nothing when the matrix is singular.
    std::optional<Mat4> inverse() const;
};

// A rotation as a unit quaternion.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;  // vector part and scalar part

    static Quaternion identity() { return {}; }
    // Turns counter-clockwise by degrees about an axis (need not be unit length).
    static Quaternion fromAxisAngle(const Vec3& axis, float degrees);
    // Turns by yaw about y, then pitch about x, then roll about z (fixed axes, degrees): a globe spins
    // about its own pole and is then tilted towards the viewer.
    static Quaternion fromYawPitchRoll(float yaw, float pitch, float roll);
    // The rotation `o` followed by this one.
    Quaternion operator*(const Quaternion& o) const;
    // Scaled to unit length (the identity when of length zero).
    Quaternion normalized() const;
    Mat4 toMat4() const;
    // The rotation a fraction t of the shortest way from a to b.
    static Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
};

// A stack of matrices whose top is the current one; push and pop save and restore it.
class MatrixStack {
public:
    MatrixStack() : stack_(1) {}
    // Saves the top: later changes are undone by pop().
    void push();
    // Restores the top saved by the matching push(); ignored when nothing was pushed.
    void pop();
    // Replaces the top.
    void load(const Mat4& matrix);
    // Top = top * matrix: the matrix acts first on what is drawn.
    void multiply(const Mat4& matrix);
    const Mat4& top() const { return stack_.back(); }
    // Matrices pushed and not popped.
    size_t depth() const { return stack_.size() - 1; }
    // Back to a single identity matrix.
    void reset();
    // Counts changes of the top, so a user can tell cheaply whether it moved.
    unsigned changes() const { return changes_; }

private:
    std::vector<Mat4> stack_;  // bottom first; never empty
    unsigned changes_ = 0;     // bumped whenever top() may differ
};

}  // namespace stage
