// Mesh building blocks for the piece models and the writer of the model text format.
#include "models_geom.h"
#include "portable_math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

namespace datagen {

namespace {
// Turns flat descriptions of shapes into triangle meshes and writes finished models as text.
// Profiles, for example from addArc, go into revolve, and outlines, for example from
// splineOutline, go into extrude; the meshes that come out can then be clipped, transformed and
// appended before writeModelFile prints them. Triangles wind counter-clockwise seen from outside,
// which rests on the input order: profiles run from bottom to top and outlines counter-clockwise.
// A crease is made by giving its two sides separate vertices at the same place, so equal positions
// must not be merged. Only writeModelFile touches the disk.
constexpr float PI = 3.14159265358979f;
}

float dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Right-handed: x cross y gives z. The winding of box faces and of the cap in clipConvex depends
// on this.
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged instead of being divided by its zero length.
Vec3 normalized(const Vec3& a) {
    const float l = std::sqrt(dot(a, a));
    return l > 0 ? a * (1.0f / l) : a;
}

// Returns the new vertex's index, which callers use to build triangles. Equal positions are not
// looked up or shared.
int Mesh::add(const Vec3& p, float u, float v) {
    verts.push_back({p, u, v});
    return int(verts.size()) - 1;
}

void Mesh::append(const Mesh& other) {
    // The vertex count before the insertion is the shift for the appended triangles: with 10
    // vertices already here, the other mesh's triangle 0, 1, 2 becomes 10, 11, 12.
    const int base = int(verts.size());
    verts.insert(verts.end(), other.verts.begin(), other.verts.end());
    for (const auto& t : other.tris) tri(t[0] + base, t[1] + base, t[2] + base);
}

// ---------------------------------------------------------------- profiles

void addArc(Profile& p, float cr, float cy, float radius, float a0, float a1, int steps) {
    // Angles are in degrees from straight down, growing outwards: 0 is the lowest point, 90 the
    // outermost, 180 the top. Both ends are included, so this adds steps + 1 points, and steps
    // must be at least 1. Rising angles give the bottom-to-top order that revolve needs.
    for (int i = 0; i <= steps; ++i) {
        const float a = (a0 + (a1 - a0) * float(i) / float(steps)) * PI / 180.0f;
        p.push_back({cr + radius * std::sin(a), cy - radius * std::cos(a)});
    }
}

// ---------------------------------------------------------------- revolution

Mesh revolve(const Profile& profile, const RevolveOptions& o) {
    // Turns the profile about the y axis, one ring of vertices per point, and joins each ring to
    // the one before it. The ends are left open unless the profile starts and finishes on the
    // axis.
    Mesh m;
    // Arc length along the profile for v.
    std::vector<float> arc(profile.size(), 0.0f);
    for (size_t i = 1; i < profile.size(); ++i)
        arc[i] = arc[i - 1] +
                 std::hypot(profile[i].r - profile[i - 1].r, profile[i].y - profile[i - 1].y);

    // These always describe the last ring emitted. For a doubled sharp point that is the second
    // copy, so the next band starts from vertices that the band below does not use.
    int prevFirst = -1, prevCount = 0;  // the previous ring: first vertex, segments (0: pole)
    for (size_t i = 0; i < profile.size(); ++i) {
        const ProfilePoint& pt = profile[i];
        // A lifted point keeps its full count: the lift pattern is indexed by vertex number, so a
        // ring with fewer vertices would get a different shape. A thinSegments of 0 turns the
        // reduction off, and the thinner one with it.
        const bool thin = o.thinSegments > 0 && pt.r < o.thinRadius && pt.lift == 0.0f;
        const bool thinner = thin && o.thinnerSegments > 0 && pt.r < o.thinnerRadius;
        // The first match wins: a point on the axis becomes a single pole vertex, then the point's
        // own count applies, then the thinner, thin and normal counts. Neighbouring rings may
        // therefore differ in count, which the walk below allows for.
        const int n = pt.r <= 1e-6f     ? 0
                      : pt.segments > 0 ? pt.segments
                      : thinner         ? o.thinnerSegments
                      : thin            ? o.thinSegments
                                        : o.segments;
        // A sharp point ends one run and starts the next: emit it twice.
        const int copies = (pt.sharp && i != 0 && i + 1 != profile.size()) ? 2 : 1;
        // The first copy closes the band below and the second is left for the band above. With no
        // vertex in common, the two bands get separate normals and the edge looks hard. The first
        // and last points have a band on one side only and need no second copy.
        for (int c = 0; c < copies; ++c) {
            const float v = o.vStart - arc[i] / o.texScale;
            const int first = int(m.verts.size());
            if (n == 0) m.add(o.offset + Vec3(0, pt.y, 0), 0.0f, v);
            for (int j = 0; j < n; ++j) {
                const float t = float(j) / float(n), a = 2.0f * PI * t;
                // The pattern repeats round the ring: {0, 1} on 8 segments raises every second
                // vertex by pt.lift, which makes four points.
                const float lift = o.lift.empty() ? 0.0f : o.lift[size_t(j) % o.lift.size()];
                const Vec3 p(pt.r * std::cos(a), pt.y + pt.lift * lift, -pt.r * std::sin(a));
                // u mirrored at the back: no texture seam, so normals stay smooth all round.
                const float mirror = 1.0f - std::fabs(1.0f - 2.0f * t);
                // The mirror factor climbs from 0 at the front to 1 at the back and returns, so t
                // = 0.25 and t = 0.75 both give 0.5. Times half the circumference this makes u a
                // length along the surface, in the same scale as v.
                m.add(o.offset + p, mirror * PI * pt.r / o.texScale, v);
            }
            if (prevFirst >= 0 && c == 0) {
                const int a0 = prevFirst, b0 = first, na = prevCount, nb = n;
                // From a pole to a ring, a fan whose corners run backwards round the ring, so that
                // it faces down. The opposite case below runs forwards and faces up. Two poles in
                // a row produce no triangles.
                if (na == 0 && nb > 0) {
                    for (int j = 0; j < nb; ++j) m.tri(a0, b0 + (j + 1) % nb, b0 + j);
                } else if (nb == 0 && na > 0) {
                    for (int j = 0; j < na; ++j) m.tri(a0 + j, a0 + (j + 1) % na, b0);
                } else if (na > 0) {
                    // Walk both rings by angle, always stepping along the ring whose next
                    // vertex comes first (on a tie the upper one, so that equal counts give
                    // quads split from the lower ring's first corner).
                    for (int ia = 0, ib = 0; ia < na || ib < nb;) {
                        // Compares (ia + 1) / na with (ib + 1) / nb, multiplied out so that the
                        // test is exact in integers. With na = 4 and nb = 8 it takes two upper
                        // steps, then one lower, four times over: na + nb = 12 triangles. A ring
                        // that is used up leaves the remaining steps to the other.
                        if (ib == nb || (ia < na && (ia + 1) * nb < (ib + 1) * na)) {
                            m.tri(a0 + ia, a0 + (ia + 1) % na, b0 + ib % nb);
                            ++ia;
                        } else {
                            m.tri(a0 + ia % na, b0 + (ib + 1) % nb, b0 + ib);
                            ++ib;
                        }
                    }
                }
            }
            prevFirst = first;
            prevCount = n;
        }
    }
    return m;
}

Mesh sphere(const Vec3& centre, float radius, int segments, int rings, float texScale) {
    Profile p;
    addArc(p, 0, 0, radius, 0, 180, rings);
    // Rounding can leave the sine of 180 degrees slightly off zero. An exact 0 makes both ends
    // poles at any radius.
    p.front().r = p.back().r = 0;
    RevolveOptions o;
    o.segments = segments;
    o.offset = centre;
    o.texScale = texScale;
    return revolve(p, o);
}

namespace {
// A rectangle with four vertices of its own, facing along du cross dv. Because the corners are not
// shared, neighbouring faces of a box keep hard edges between them.
void face(Mesh& m, const Vec3& origin, const Vec3& du, const Vec3& dv, float texScale) {
    const float lu = std::sqrt(dot(du, du)) / texScale, lv = std::sqrt(dot(dv, dv)) / texScale;
    const float u0 = (origin.x + origin.z) / texScale, v0 = -origin.y / texScale;
    const int a = m.add(origin, u0, v0);
    const int b = m.add(origin + du, u0 + lu, v0);
    const int c = m.add(origin + du + dv, u0 + lu, v0 - lv);
    const int d = m.add(origin + dv, u0, v0 - lv);
    m.quad(a, b, c, d);
}
}  // namespace

Mesh box(const Vec3& lo, const Vec3& hi, float texScale) {
    Mesh m;
    const Vec3 dx(hi.x - lo.x, 0, 0), dy(0, hi.y - lo.y, 0), dz(0, 0, hi.z - lo.z);
    // In each call the order of the two edge vectors makes their cross product point out of the
    // box; swapping them would turn that face inside out. This assumes lo is below hi on all three
    // axes.
    face(m, Vec3(hi.x, lo.y, hi.z), dz * -1.0f, dy, texScale);  // +x
    face(m, lo, dz, dy, texScale);                              // -x
    face(m, Vec3(lo.x, hi.y, lo.z), dz, dx, texScale);          // +y
    face(m, lo, dx, dz, texScale);                              // -y
    face(m, Vec3(lo.x, lo.y, hi.z), dx, dy, texScale);          // +z
    face(m, lo, dy, dx, texScale);                              // -z
    return m;
}

// ---------------------------------------------------------------- extrusion

namespace {

float cross2(float ax, float ay, float bx, float by) {
    return ax * by - ay * bx;
}

// For a counter-clockwise triangle. A point exactly on an edge counts as inside, so triangulate
// also rejects an ear whose cut would touch another corner.
bool inTriangle(const std::array<float, 2>& p, const std::array<float, 2>& a,
                const std::array<float, 2>& b, const std::array<float, 2>& c) {
    const float d1 = cross2(b[0] - a[0], b[1] - a[1], p[0] - a[0], p[1] - a[1]);
    const float d2 = cross2(c[0] - b[0], c[1] - b[1], p[0] - b[0], p[1] - b[1]);
    const float d3 = cross2(a[0] - c[0], a[1] - c[1], p[0] - c[0], p[1] - c[1]);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

// Ear clipping of a simple counter-clockwise polygon; returns index triples.
std::vector<std::array<int, 3>> triangulate(const std::vector<std::array<float, 2>>& poly) {
    // Needs at least three points and gives two triangles fewer than there are points. For a
    // convex square 0, 1, 2, 3 the first ear is 3, 0, 1; corner 0 is removed and 1, 2, 3 is left
    // as the last triangle.
    std::vector<int> idx(poly.size());
    for (size_t i = 0; i < poly.size(); ++i) idx[i] = int(i);
    std::vector<std::array<int, 3>> out;
    while (idx.size() > 3) {
        const size_t n = idx.size();
        size_t best = n;
        for (size_t i = 0; i < n && best == n; ++i) {
            const auto& a = poly[idx[(i + n - 1) % n]];
            const auto& b = poly[idx[i]];
            const auto& c = poly[idx[(i + 1) % n]];
            // Skips reflex and straight corners, which cannot be ears: a straight one would give a
            // triangle without area.
            if (cross2(b[0] - a[0], b[1] - a[1], c[0] - b[0], c[1] - b[1]) <= 1e-9f) continue;
            bool empty = true;
            for (size_t k = 0; k < n && empty; ++k) {
                if (k == i || k == (i + n - 1) % n || k == (i + 1) % n) continue;
                if (inTriangle(poly[idx[k]], a, b, c)) empty = false;
            }
            if (empty) best = i;
        }
        if (best == n) best = 0;  // degenerate rest: clip anyway rather than loop forever
        out.push_back({idx[(best + n - 1) % n], idx[best], idx[(best + 1) % n]});
        idx.erase(idx.begin() + long(best));
    }
    out.push_back({idx[0], idx[1], idx[2]});
    return out;
}

// Distance to the segment, not to its endless line: for a = (0, 0), b = (10, 0) and p = (13, 4), t
// is clamped from 1.3 to 1 and the result is 5. If both ends coincide it is the distance to a.
float distToSegment(const ProfilePoint& p, const ProfilePoint& a, const ProfilePoint& b) {
    const float dx = b.r - a.r, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.r - a.r) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = a.r + dx * t - p.r, ey = a.y + dy * t - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Expects lo and hi to be kept already and marks only samples between them. The split point lies
// strictly inside the range, so both halves are shorter and the recursion ends.
void simplify(const Profile& run, size_t lo, size_t hi, float tol, std::vector<bool>& keep) {
    if (hi <= lo + 1) return;
    float worst = 0;
    size_t at = lo;
    for (size_t i = lo + 1; i < hi; ++i) {
        const float d = distToSegment(run[i], run[lo], run[hi]);
        if (d > worst) worst = d, at = i;
    }
    if (worst <= tol) return;
    keep[at] = true;
    simplify(run, lo, at, tol, keep);
    simplify(run, at, hi, tol, keep);
}

// Keeps the corners and, between each two of them, the samples that the line through the
// kept neighbours would miss by more than the tolerance (Douglas-Peucker). An outline with
// fewer than two corners is split at two samples half-way round.
Outline simplifyOutline(const Outline& o, float tolerance) {
    const size_t n = o.pts.size();
    std::vector<size_t> anchors;
    for (size_t i = 0; i < n; ++i)
        if (o.sharp[i]) anchors.push_back(i);
    if (anchors.size() < 2) anchors = {0, n / 2};
    std::vector<bool> keep(n, false);
    for (size_t a = 0; a < anchors.size(); ++a) {
        const size_t from = anchors[a], to = anchors[(a + 1) % anchors.size()];
        // The run may pass the end of the list: with n = 10, from = 8 and to = 2, len is 4 and the
        // run is 8, 9, 0, 1, 2. At least two anchors are needed, because a single one would give a
        // run of length 0.
        const size_t len = (to + n - from) % n;
        // A Profile serves as a plain list of 2D points here, with r holding x, so that simplify
        // can work on it.
        Profile run;
        for (size_t k = 0; k <= len; ++k) {
            const auto& p = o.pts[(from + k) % n];
            run.push_back({p[0], p[1]});
        }
        std::vector<bool> runKeep(run.size(), false);
        runKeep.front() = runKeep.back() = true;
        simplify(run, 0, run.size() - 1, tolerance, runKeep);
        for (size_t k = 0; k <= len; ++k)
            if (runKeep[k]) keep[(from + k) % n] = true;
    }
    Outline out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.pts.push_back(o.pts[i]), out.sharp.push_back(o.sharp[i]);
    return out;
}

}  // namespace

// A closed Catmull-Rom curve through the control points, given as x, y and a corner flag. Each
// span gives steps samples, starting exactly on its control point; its end is left out because the
// next span starts there. Half-way along a span the result is (-p0 + 9 p1 + 9 p2 - p3) / 16. A
// tolerance of 0 or less keeps every sample.
Outline splineOutline(const std::vector<std::array<float, 3>>& control, int steps,
                      float tolerance) {
    Outline o;
    const size_t n = control.size();
    for (size_t i = 0; i < n; ++i) {
        const auto& p1 = control[i];
        const auto& p2 = control[(i + 1) % n];
        auto p0 = control[(i + n - 1) % n];
        auto p3 = control[(i + 2) % n];
        // Repeating the corner in place of its outer neighbour removes that neighbour's pull, so
        // the two sides of a corner do not influence each other. The copies leave the control list
        // as it is.
        if (p1[2] != 0) p0 = p1;  // a corner: the curve leaves it straight towards p2
        if (p2[2] != 0) p3 = p2;
        for (int s = 0; s < steps; ++s) {
            const float t = float(s) / float(steps), t2 = t * t, t3 = t2 * t;
            std::array<float, 2> q;
            for (int k = 0; k < 2; ++k)
                q[k] = 0.5f * (2 * p1[k] + (-p0[k] + p2[k]) * t +
                               (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                               (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3);
            o.pts.push_back(q);
            o.sharp.push_back(s == 0 && p1[2] != 0);
        }
    }
    return tolerance > 0 ? simplifyOutline(o, tolerance) : o;
}

// Gives the outline a thickness along z, symmetric about z = 0, with rounded rims and flat sides.
// The outline must run counter-clockwise with no two neighbouring points equal, since edge normals
// are divided by edge length, and roundSteps must be at least 1.
Mesh extrude(const Outline& outline, const ExtrudeOptions& o) {
    Mesh m;
    const auto& pts = outline.pts;
    const size_t n = pts.size();
    // Half the thickness of the wall, before rounding. Being linear in x and y it can taper the
    // body and still leave each side in one plane, which the caps depend on.
    auto width = [&](float x, float y) { return o.w0 + o.wx * x + o.wy * y; };
    // Outward normal of each edge i -> i+1 (counter-clockwise outline: right-hand side).
    std::vector<std::array<float, 2>> en(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& a = pts[i];
        const auto& b = pts[(i + 1) % n];
        float ex = b[0] - a[0], ey = b[1] - a[1];
        const float l = std::hypot(ex, ey);
        en[i] = {ey / l, -ex / l};
    }
    const int K = o.roundSteps;
    // With K = 2 there are 6 points: bands 2, 1, 0 on the -z side, then 0, 1, 2 on the +z side.
    // The wall is the step between the two zeros.
    const int S = 2 * (K + 1);  // points across the section, from the -z cap to the +z cap
    // Outline of each rounding band k (0 = the wall, K = the flat side), moved inwards.
    std::vector<std::vector<std::array<float, 2>>> ring(size_t(K) + 1,
                                                        std::vector<std::array<float, 2>>(n));
    for (int k = 0; k <= K; ++k) {
        // A quarter circle: the inward shift goes from 0 at the wall to o.round at the flat side,
        // while sectionPoint adds the matching sine to the thickness.
        const float in = o.round * (1.0f - std::cos(0.5f * PI * float(k) / float(K)));
        auto& r = ring[size_t(k)];
        for (size_t i = 0; i < n; ++i) {
            const auto& pn = en[(i + n - 1) % n];
            const auto& nn = en[i];
            float vx = pn[0] + nn[0], vy = pn[1] + nn[1];
            const float l = std::hypot(vx, vy);
            vx /= l, vy /= l;
            // Moving a corner along its bisector takes a longer step to shift both edges by the
            // full amount: at a right angle the cosine is 0.707 and the factor 1.41. The lower
            // bound of 0.5 limits it to 2, so that sharp spikes do not shoot across the shape.
            const float miter = 1.0f / std::max(0.5f, vx * nn[0] + vy * nn[1]);
            r[i] = {pts[i][0] - vx * in * miter, pts[i][1] - vy * in * miter};
        }
        // Where a convex bend is tighter than the offset, the moved outline folds back on
        // itself and the flat side would get inverted slivers. Collapse every edge that
        // runs against its outline edge until none is left.
        for (size_t pass = 0; pass < n; ++pass) {
            bool changed = false;
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                const float dx = r[j][0] - r[i][0], dy = r[j][1] - r[i][1];
                const float ex = pts[j][0] - pts[i][0], ey = pts[j][1] - pts[i][1];
                // An edge that has already collapsed has length zero and gives 0, not a negative
                // value, so it does not count as a change again and the passes can stop early.
                if (dx * ex + dy * ey < 0) {
                    const std::array<float, 2> mid = {0.5f * (r[i][0] + r[j][0]),
                                                      0.5f * (r[i][1] + r[j][1])};
                    r[i] = r[j] = mid;
                    changed = true;
                }
            }
            if (!changed) break;
        }
    }
    auto sectionPoint = [&](size_t i, int s) {
        const int k = s <= K ? K - s : s - (K + 1);
        const float side = s <= K ? -1.0f : 1.0f;
        const float a = 0.5f * PI * float(k) / float(K);
        const float x = ring[size_t(k)][i][0], y = ring[size_t(k)][i][1];
        return Vec3(x, y, side * (width(x, y) + o.round * std::sin(a)));
    };
    auto uvOf = [&](const Vec3& p, float& u, float& v) {
        // Across the wall only z changes, so without its share u would be constant there and the
        // texture would smear into stripes.
        u = (p.x + 0.7f * p.z) / o.texScale;
        v = -p.y / o.texScale;
    };
    // Section vertices; a sharp outline point gets a second copy for the edge after it.
    std::vector<int> before(n), after(n);
    for (size_t i = 0; i < n; ++i) {
        for (int copy = 0; copy < (outline.sharp[i] ? 2 : 1); ++copy) {
            const int first = int(m.verts.size());
            for (int s = 0; s < S; ++s) {
                const Vec3 p = sectionPoint(i, s);
                float u, v;
                uvOf(p, u, v);
                m.add(p, u, v);
            }
            if (copy == 0)
                before[i] = after[i] = first;
            else
                after[i] = first;
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const int a = after[i], b = before[(i + 1) % n];
        for (int s = 0; s + 1 < S; ++s) m.quad(a + s, b + s, b + s + 1, a + s + 1);
    }
    // Caps from the innermost rings, which lie in one plane on each side. Points that a
    // collapsed fold left on top of each other enter the triangulation once.
    std::vector<size_t> corner;
    for (size_t i = 0; i < n; ++i) {
        const auto& p = ring[size_t(K)][i];
        const auto& q = ring[size_t(K)][corner.empty() ? (i + n - 1) % n : corner.back()];
        // Exact comparison is enough because a collapse stores the same midpoint in both ends. The
        // loop after this one handles a match between the last point and the first.
        if (corner.empty() || p != q) corner.push_back(i);
    }
    while (corner.size() > 1 && ring[size_t(K)][corner.back()] == ring[size_t(K)][corner.front()])
        corner.pop_back();
    std::vector<std::array<float, 2>> inset;
    for (size_t i : corner) inset.push_back(ring[size_t(K)][i]);
    // The flat sides get their own vertices: shared with the rounding, their normals would
    // lean outwards at the rim and shade the long cap triangles in streaks.
    for (int side = 0; side < 2; ++side) {
        const int first = int(m.verts.size());
        for (size_t i : corner) {
            const Vertex v = m.verts[size_t(after[i] + (side ? S - 1 : 0))];
            m.add(v.p, v.u, v.v);
        }
        for (const auto& t : triangulate(inset)) {
            // triangulate works in x and y, so its triangles face +z. The -z side uses the same
            // ones with the order reversed.
            if (side)
                m.tri(first + t[0], first + t[1], first + t[2]);
            else
                m.tri(first + t[2], first + t[1], first + t[0]);
        }
    }
    return m;
}

// ---------------------------------------------------------------- clipping

namespace {
bool lessPos(const Vec3& a, const Vec3& b) {
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}
}  // namespace

// Keeps the part of the shell where dot(n, p) <= d and closes the cut with a flat cap. n should
// have unit length, because d, the tolerances and the cap's texture scale are treated as
// distances. The shell must be convex, or the fan would not fit the section.
Mesh clipConvex(const Mesh& shell, const Vec3& n, float d, float texScale) {
    // Keep the plane off every vertex so that each cut lies strictly inside an edge.
    for (int guard = 0; guard < 100; ++guard) {
        bool clear = true;
        for (const auto& v : shell.verts)
            if (std::fabs(dot(n, v.p) - d) < 1e-5f) clear = false;
        if (clear) break;
        // The step is wider than the 2e-5 band tested above, so one step takes the plane past a
        // vertex that blocked it. The final plane can lie up to 0.003 further out than asked.
        d += 3e-5f;
    }
    Mesh m;
    m.name = shell.name;
    std::vector<int> kept(shell.verts.size(), -1);
    std::map<std::pair<int, int>, int> cuts;
    // Copies a shell vertex on first use and remembers its new index, so vertices that are cut
    // away do not reach the result.
    auto keepVertex = [&](int i) {
        if (kept[size_t(i)] < 0) {
            const Vertex& v = shell.verts[size_t(i)];
            kept[size_t(i)] = m.add(v.p, v.u, v.v);
        }
        return kept[size_t(i)];
    };
    // The same edge is cut from both of its triangles; ordering the ends by position makes
    // both computations identical, so the surface stays closed without merging vertices.
    auto cutVertex = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = cuts.find(key);
        if (it != cuts.end()) return it->second;
        const Vertex* va = &shell.verts[size_t(a)];
        const Vertex* vb = &shell.verts[size_t(b)];
        if (lessPos(vb->p, va->p)) std::swap(va, vb);
        const float sa = dot(n, va->p) - d, sb = dot(n, vb->p) - d;
        // The ends lie on opposite sides and off the plane, so the divisor is not zero. With sa =
        // -0.2 and sb = 0.3, t is 0.4.
        const float t = sa / (sa - sb);
        const int idx = m.add(va->p + (vb->p - va->p) * t, va->u + (vb->u - va->u) * t,
                              va->v + (vb->v - va->v) * t);
        cuts[key] = idx;
        return idx;
    };
    std::vector<Vec3> capPoints;
    for (const auto& t : shell.tris) {
        // Walking the edges in order preserves the winding. A triangle with one corner kept stays
        // a triangle, with two kept it becomes a quadrilateral split in two, and with none kept it
        // yields nothing.
        std::vector<int> poly;
        for (int e = 0; e < 3; ++e) {
            const int a = t[size_t(e)], b = t[size_t((e + 1) % 3)];
            const bool ka = dot(n, shell.verts[size_t(a)].p) - d <= 0;
            const bool kb = dot(n, shell.verts[size_t(b)].p) - d <= 0;
            if (ka) poly.push_back(keepVertex(a));
            if (ka != kb) {
                poly.push_back(cutVertex(a, b));
                capPoints.push_back(m.verts[size_t(poly.back())].p);
            }
        }
        for (size_t k = 1; k + 1 < poly.size(); ++k) m.tri(poly[0], poly[k], poly[k + 1]);
    }
    // Cap: the section of a convex shell is a convex polygon; fan it from its centroid.
    std::sort(capPoints.begin(), capPoints.end(), lessPos);
    // Cut points turn up once for each triangle at their edge. They are bit-identical thanks to
    // the ordering in cutVertex, so an exact test removes the repeats.
    capPoints.erase(std::unique(capPoints.begin(), capPoints.end(),
                                [](const Vec3& a, const Vec3& b) {
                                    return a.x == b.x && a.y == b.y && a.z == b.z;
                                }),
                    capPoints.end());
    // The plane missed the shell: the result is the whole shell or an empty mesh, and there is
    // nothing to cap.
    if (capPoints.size() < 3) return m;
    Vec3 c;
    for (const auto& p : capPoints) c = c + p;
    c = c * (1.0f / float(capPoints.size()));
    // Any axis not nearly parallel to n will do; for a nearly vertical n the y axis would give a
    // cross product close to zero. e1, e2 and n form a right-handed frame, so rising angles run
    // counter-clockwise seen from the side n points to, and the fan faces out of the cut.
    const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 e1 = normalized(cross(helper, n));
    const Vec3 e2 = cross(n, e1);
    std::sort(capPoints.begin(), capPoints.end(), [&](const Vec3& a, const Vec3& b) {
        return portableAtan2(dot(a - c, e2), dot(a - c, e1)) <
               portableAtan2(dot(b - c, e2), dot(b - c, e1));
    });
    const int centre = m.add(c, dot(c, e1) / texScale, -dot(c, e2) / texScale);
    std::vector<int> ring;
    for (const auto& p : capPoints)
        ring.push_back(m.add(p, dot(p, e1) / texScale, -dot(p, e2) / texScale));
    for (size_t k = 0; k < ring.size(); ++k) m.tri(centre, ring[k], ring[(k + 1) % ring.size()]);
    return m;
}

// ---------------------------------------------------------------- transforms

Mesh transformed(const Mesh& src, const std::array<float, 9>& a, const Vec3& offset) {
    // Multiplies by the matrix, stored row by row, and then adds the offset, so the offset itself
    // is not rotated or scaled.
    Mesh m = src;
    for (auto& v : m.verts) {
        const Vec3 p = v.p;
        v.p = Vec3(a[0] * p.x + a[1] * p.y + a[2] * p.z, a[3] * p.x + a[4] * p.y + a[5] * p.z,
                   a[6] * p.x + a[7] * p.y + a[8] * p.z) +
              offset;
    }
    const float det = a[0] * (a[4] * a[8] - a[5] * a[7]) - a[1] * (a[3] * a[8] - a[5] * a[6]) +
                      a[2] * (a[3] * a[7] - a[4] * a[6]);
    // A mirroring matrix, such as scaling(-1, 1, 1), turns triangles inside out. Swapping two
    // corners makes them face outwards again.
    if (det < 0)
        for (auto& t : m.tris) std::swap(t[1], t[2]);
    return m;
}

// Angles are in degrees, and positive turns follow the right-hand rule: 90 takes +x to -z here, +x
// to +y in rotationZ and +y to +z in rotationX.
std::array<float, 9> rotationY(float deg) {
    const float c = std::cos(deg * PI / 180), s = std::sin(deg * PI / 180);
    return {c, 0, s, 0, 1, 0, -s, 0, c};
}
std::array<float, 9> rotationZ(float deg) {
    const float c = std::cos(deg * PI / 180), s = std::sin(deg * PI / 180);
    return {c, -s, 0, s, c, 0, 0, 0, 1};
}
std::array<float, 9> rotationX(float deg) {
    const float c = std::cos(deg * PI / 180), s = std::sin(deg * PI / 180);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}
std::array<float, 9> scaling(float sx, float sy, float sz) {
    return {sx, 0, 0, 0, sy, 0, 0, 0, sz};
}
// The product a times b, which applies b first: compose(rotationY(90), scaling(2, 1, 1)) takes (1,
// 0, 0) to (2, 0, 0) and then to (0, 0, -2).
std::array<float, 9> compose(const std::array<float, 9>& a, const std::array<float, 9>& b) {
    std::array<float, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[size_t(i * 3 + j)] += a[size_t(i * 3 + k)] * b[size_t(k * 3 + j)];
    return r;
}

// ---------------------------------------------------------------- writer

namespace {

// Formats a number for the file; tiny values become 0 so no "-0.00000" appears.
std::string num(float v) {
    if (std::fabs(v) < 5e-6f) v = 0.0f;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.5f", double(v));
    return buf;
}

}  // namespace

bool writeModelFile(const std::string& path, const Model& model, const std::string& dir) {
    // The text is collected in memory first, so an unusable mesh name or texture path is reported
    // before the file is opened and an existing file keeps its content.
    std::vector<std::string> lines;
    auto line = [&](const std::string& s) { lines.push_back(s); };
    line("// Quorvel piece model: " + model.title);
    line("// base on y = 0, up along +y; triangles counter-clockwise seen from outside");
    line("// written by the data generator; normals are computed by the game");
    line("//");
    line("//");
    line("Meshes: " + std::to_string(model.meshes.size()));
    for (size_t k = 0; k < model.meshes.size(); ++k) {
        const Mesh& m = model.meshes[k];
        if (m.name.empty() || m.name.size() > 31) {
            std::fprintf(stderr, "datagen: mesh name '%s' unusable in %s\n", m.name.c_str(),
                         path.c_str());
            return false;
        }
        // materialOf needs an entry for each mesh, holding an index into the materials written
        // further down.
        line(m.name + " 0 " + std::to_string(model.materialOf[k]));
        line(std::to_string(m.verts.size()));
        for (const auto& v : m.verts)
            line("0 " + num(v.p.x) + " " + num(v.p.y) + " " + num(v.p.z) + " " + num(v.u) + " " +
                 num(v.v) + " 0");
        line("0");
        line(std::to_string(m.tris.size()));
        for (const auto& t : m.tris)
            line("0 " + std::to_string(t[0]) + " " + std::to_string(t[1]) + " " +
                 std::to_string(t[2]) + " 0 0 0 0");
    }
    line("");
    line("Materials: " + std::to_string(model.materials.size()));
    auto colour = [](const float* c) {
        return num(c[0]) + " " + num(c[1]) + " " + num(c[2]) + " 1.00000";
    };
    for (const auto& mat : model.materials) {
        // The limit applies to the directory and name together, though the file holds the name
        // alone: data/ and marble-white.tga make 21 of the 31 characters allowed.
        if (mat.texture.empty() || (dir + mat.texture).size() > 31) {
            std::fprintf(stderr, "datagen: texture path %s%s too long\n", dir.c_str(),
                         mat.texture.c_str());
            return false;
        }
        line("\"" + mat.name + "\"");
        line("0.20000 0.20000 0.20000 1.00000");  // ambient (not read by the game)
        line(colour(mat.diffuse));
        line("0.00000 0.00000 0.00000 1.00000");  // specular (not read by the game)
        line(colour(mat.emission));
        line("0.00000");  // shininess
        line("1.00000");  // transparency
        line("\"" + mat.texture + "\"");
        line("\"\"");  // alpha map: none
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = true;
    for (const auto& l : lines) {
        // The added 1 is the newline, so the text itself may have at most 78 characters.
        if (l.size() + 1 > 79) {
            std::fprintf(stderr, "datagen: line too long in %s: %s\n", path.c_str(), l.c_str());
            ok = false;
            break;
        }
        ok = std::fputs(l.c_str(), f) >= 0 && std::fputc('\n', f) != EOF && ok;
    }
    // Closing comes first in the test, so the file is closed after a failure too, and an error
    // that shows up only when buffered text is flushed still makes the result false.
    return std::fclose(f) == 0 && ok;
}

}  // namespace datagen
