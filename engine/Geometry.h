/*
 * Supplies arithmetic on points, sizes, rectangles and colours, and the composition of 2D affine
 * transforms. Rect is built from Vec2 and Size, and AffineTransform maps points directly and
 * rectangles by way of their corners. A transform starts from identity() or make(), is extended
 * with then() or translated(), and is undone with inverted(). Operations hand back new values,
 * apart from Vec2's += and -=, which change the left side.
 */
#pragma once
// Plain geometry and colour values of the scene graph: points, sizes, rectangles, 8-bit colours
// and the 2D affine transform that places a node in its parent. All are small values, copied
// freely, usable from any thread.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked: zero gives infinities or NaN, so callers must rule it out first.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact comparison with no tolerance: two points reached by different float computations may
    // differ in the last bit, and a NaN coordinate makes a point unequal even to itself.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
};

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
};

// An axis-aligned rectangle: origin is the lower-left corner in y-up spaces.
struct Rect {
    // Sizes are taken as given, not normalised. With a negative width maxX() lies left of minX(),
    // and containsPoint() is then false for every point.
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr float maxY() const { return origin.y + size.height; }

    // Edges included, so a touch on the border of a button hits it.
    constexpr bool containsPoint(const Vec2& p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersectsRect(const Rect& o) const {
        // Two rectangles are apart only if one ends before the other begins on some axis. The
        // comparisons are strict, so touching edges count: (0, 0, 10, 10) and (10, 0, 5, 5)
        // intersect.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    // The smallest rectangle holding both.
    Rect unionWith(const Rect& o) const {
        // An empty rectangle gets no special treatment and still contributes its origin: a default
        // Rect joined with (10, 10, 5, 5) gives (0, 0, 15, 15).
        float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
        float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Color3B {
    // A default colour is white, whereas points and sizes start at zero.
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(std::uint8_t pr, std::uint8_t pg, std::uint8_t pb, std::uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, std::uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }
    // Drops alpha without multiplying it in: (200, 100, 50, 128) gives (200, 100, 50).
    constexpr Color3B rgb() const { return {r, g, b}; }
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // These defaults are the identity, which identity() relies on. The x unit vector lands on (a,
    // b) and the y unit vector on (c, d), before the offset is added.
    float a = 1, b = 0, c = 0, d = 1;
    float tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform make(float a, float b, float c, float d, float tx, float ty) {
        AffineTransform t;
        t.a = a;
        t.b = b;
        t.c = c;
        t.d = d;
        t.tx = tx;
        t.ty = ty;
        return t;
    }

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding rectangle of the transformed corners.
    Rect apply(const Rect& r) const {
        // All four corners are needed, since a rotation changes which of them are outermost. A
        // quarter turn (a = 0, b = 1, c = -1, d = 0) takes (0, 0, 4, 2) to (-2, 0, 2, 4).
        Vec2 p0 = apply(Vec2(r.minX(), r.minY())), p1 = apply(Vec2(r.maxX(), r.minY()));
        Vec2 p2 = apply(Vec2(r.minX(), r.maxY())), p3 = apply(Vec2(r.maxX(), r.maxY()));
        float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
        float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // First this, then other: other.apply(this->apply(p)).
    constexpr AffineTransform then(const AffineTransform& o) const {
        // Order matters: scaling by 2 and then moving by 10 sends x = 1 to 12, while moving first
        // and then scaling sends it to 22.
        return make(a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
                    tx * o.a + ty * o.c + o.tx, tx * o.b + ty * o.d + o.ty);
    }
    // The inverse. A singular transform (a node scaled to zero) has none: the result maps every
    // point to the origin instead of producing infinities that would poison hit tests.
    AffineTransform inverted() const {
        float det = a * d - b * c;
        if (det == 0) return make(0, 0, 0, 0, 0, 0);
        float inv = 1 / det;
        // The linear part is inverted first and the offset carried back through it. For a = d = 2
        // and tx = 10, det is 4 and inv 0.25, so the result has a = 0.5 and tx = -5.
        return make(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty));
    }
    constexpr AffineTransform translated(float x, float y) const {
        // The move comes before this transform, in its input units, so it passes through the
        // linear part: with a = 2, translated(5, 0) adds 10 to tx.
        return make(a, b, c, d, tx + a * x + c * y, ty + b * x + d * y);
    }
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace engine
