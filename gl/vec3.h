// The one 3-vector type of the programs' shape arithmetic (Vector3<double>: shapes::Vec) and of the
// GL 1.1 layer (Vector3<float>: gl11::Vec3): the components and the operations that round alike in
// either precision. How each side normalises a vector or sums a dot product stays its own, since
// that decides the last bits each must match.
#pragma once

template <class T> struct Vector3 { T x = 0, y = 0, z = 0; };

// The scalar of s v converts to the vector's precision, as a float times a Vector3<double>.
template <class T> struct ScalarOf { using type = T; };

template <class T> Vector3<T> operator+(const Vector3<T>& a, const Vector3<T>& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
template <class T> Vector3<T> operator-(const Vector3<T>& a, const Vector3<T>& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
template <class T> Vector3<T> operator*(typename ScalarOf<T>::type s, const Vector3<T>& v) {
    return {s * v.x, s * v.y, s * v.z};
}
// Right-handed: cross({1, 0, 0}, {0, 1, 0}) = {0, 0, 1}.
template <class T> Vector3<T> cross(const Vector3<T>& a, const Vector3<T>& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
