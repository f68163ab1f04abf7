// Renders the icon's scene: the eye and the lights, shading, and fitting into the square.
#include "IconRender.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Raster.h"

namespace icon {

namespace {

// One light from the upper left behind the eye, as a lamp over a table; the rest is the
// room's ambient.
const Vec3 LIGHT = normalize({-0.45f, 1.0f, 0.55f});
const float AMBIENT = 0.38f, DIFFUSE = 0.72f;

struct Camera {
    Vec3 eye, right, up, forward;

    Camera(const View& view) {
        const float e = radians(view.elevation), a = radians(view.azimuth);
        eye = Vec3{std::sin(a) * std::cos(e), std::sin(e), std::cos(a) * std::cos(e)} *
              (view.distance * RING_RADIUS);
        forward = normalize(Vec3{} - eye);
        right = normalize(cross(forward, {0, 1, 0}));
        up = cross(right, forward);
    }
    // Position on an image plane one unit before the eye (y up), and the depth.
    Vec3 project(Vec3 p) const {
        const Vec3 rel = p - eye;
        const float d = dot(rel, forward);
        return {dot(rel, right) / d, dot(rel, up) / d, d};
    }
};

Vec3 shade(const Fragment& f, const Surface& s, const Camera& camera) {
    const Vec3 toEye = normalize(camera.eye - f.position);
    // Both sides of a surface are lit as its front.
    const Vec3 n = dot(f.normal, toEye) < 0 ? f.normal * -1 : f.normal;
    const Vec3 base = s.texture != nullptr ? s.texture->sample(f.u, f.v) * s.tint : s.tint;
    const float diffuse = std::max(0.0f, dot(n, LIGHT));
    const float highlight = std::max(0.0f, dot(n, normalize(LIGHT + toEye)));
    const float shine = s.specular * std::pow(highlight, s.shininess);
    const Vec3 lit = base * (AMBIENT + DIFFUSE * diffuse);
    return {lit.x + shine, lit.y + shine, lit.z + shine};
}

// Where the scene lands in a picture of width x height: image-plane point (x, y) goes to
// ((x - cx) * scale + width / 2, (cy - y) * scale + height / 2), the scene centred and as
// large as the margin allows.
struct Fit {
    float cx = 0, cy = 0, scale = 1;

    Fit(const IconScene& scene, const Camera& camera, const View& view, int width, int height) {
        float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Triangle& t : scene.triangles) {
            for (const Vec3& p : t.position) {
                const Vec3 q = camera.project(p);
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
        }
        scale =
            std::min((width - 2 * view.margin) / (x1 - x0), (height - 2 * view.margin) / (y1 - y0));
        cx = (x0 + x1) / 2;
        cy = (y0 + y1) / 2;
    }
};

}  // namespace

std::vector<uint8_t> renderPicture(const IconScene& scene, const View& view, int width, int height,
                                   int samples) {
    const Camera camera(view);
    const Fit fit(scene, camera, view, width, height);
    const int w = width * samples, h = height * samples;
    const float scale = fit.scale * samples;
    const float cx = fit.cx, cy = fit.cy;

    Raster raster(w, h);
    const Shader shader = [&camera](const Fragment& f, const void* surface) {
        return shade(f, *static_cast<const Surface*>(surface), camera);
    };
    for (const Triangle& t : scene.triangles) {
        RasterVertex v[3];
        for (int c = 0; c < 3; ++c) {
            const Vec3 q = camera.project(t.position[c]);
            v[c].sx = (q.x - cx) * scale + w / 2.0f;
            v[c].sy = (cy - q.y) * scale + h / 2.0f;
            v[c].depth = q.z;
            v[c].position = t.position[c];
            v[c].normal = t.normal[c];
            v[c].u = t.u[c];
            v[c].v = t.v[c];
        }
        raster.triangle(v, shader, t.surface);
    }
    return raster.resolve(samples);
}

std::string renderSvg(const IconScene& scene, const View& view, int size) {
    const Camera camera(view);
    const Fit fit(scene, camera, view, size, size);
    struct Polygon {
        float depth;
        std::string path;
    };
    std::vector<Polygon> polygons;
    char text[160];
    for (const Triangle& t : scene.triangles) {
        Fragment centre;
        for (int c = 0; c < 3; ++c) {
            centre.position = centre.position + t.position[c] * (1.0f / 3);
            centre.normal = centre.normal + t.normal[c];
            centre.u += t.u[c] / 3;
            centre.v += t.v[c] / 3;
        }
        centre.normal = normalize(centre.normal);
        // The face's own normal, turned outwards as its corners' normals point: a face
        // turned away from the eye is hidden by the near side of its closed surface.
        Vec3 face = cross(t.position[1] - t.position[0], t.position[2] - t.position[0]);
        if (dot(face, centre.normal) < 0) face = face * -1;
        if (dot(face, camera.eye - centre.position) <= 0) continue;

        const Vec3 c = shade(centre, *t.surface, camera);
        const auto byte = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.x), byte(c.y), byte(c.z));
        const std::string colour = text;
        std::string path = "<path d=\"M";
        for (int k = 0; k < 3; ++k) {
            const Vec3 q = camera.project(t.position[k]);
            std::snprintf(text, sizeof text, "%s%.2f %.2f", k ? " " : "",
                          (q.x - fit.cx) * fit.scale + size / 2.0f,
                          (fit.cy - q.y) * fit.scale + size / 2.0f);
            path += text;
        }
        // Drawn with a thin edge of its own colour, so that no background shows through the
        // seams between neighbours.
        path += "Z\" fill=\"" + colour + "\" stroke=\"" + colour + "\"/>\n";
        polygons.push_back({dot(centre.position - camera.eye, camera.forward), path});
    }
    std::stable_sort(polygons.begin(), polygons.end(),
                     [](const Polygon& a, const Polygon& b) { return a.depth > b.depth; });
    std::snprintf(text, sizeof text,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                  "viewBox=\"0 0 %d %d\">\n",
                  size, size, size, size);
    std::string svg = text;
    svg += "<g stroke-width=\"0.4\" stroke-linejoin=\"round\">\n";
    for (const Polygon& p : polygons) svg += p.path;
    svg += "</g>\n</svg>\n";
    return svg;
}

void addShadow(std::vector<uint8_t>& rgba, int width, int height) {
    // The shadow's spread and drop grow with the icon; its strength is that of a lamp
    // above, not of a frame.
    const int size = std::min(width, height);
    const int radius = std::max(1, size / 48), drop = std::max(0, size / 64);
    const float strength = 0.5f;
    std::vector<float> shadow(size_t(width) * height, 0.0f);
    const float n = float((2 * radius + 1) * (2 * radius + 1));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float sum = 0;
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const int sx = x + dx, sy = y + dy - drop;
                    if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                        sum += rgba[(size_t(sy) * width + sx) * 4 + 3] / 255.0f;
                }
            }
            shadow[size_t(y) * width + x] = strength * sum / n;
        }
    }
    // The picture over its shadow (black): colours keep their weight, alpha adds up.
    for (size_t i = 0; i < shadow.size(); ++i) {
        uint8_t* p = &rgba[i * 4];
        const float a = p[3] / 255.0f;
        const float out = a + shadow[i] * (1 - a);
        if (out <= 0) continue;
        for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround(p[k] * a / out));
        p[3] = uint8_t(std::lround(out * 255));
    }
}

void addOutline(std::vector<uint8_t>& rgba, int width, int height, Vec3 colour) {
    const std::vector<uint8_t> in = rgba;
    const float line[3] = {colour.x * 255, colour.y * 255, colour.z * 255};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The outline covers what the shape covers one pixel away.
            int reach = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int sx = x + dx, sy = y + dy;
                    if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                        reach = std::max(reach, int(in[(size_t(sy) * width + sx) * 4 + 3]));
                }
            }
            uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
            const float a = p[3] / 255.0f, under = reach / 255.0f;
            const float out = a + under * (1 - a);
            if (out <= 0) continue;
            for (int k = 0; k < 3; ++k)
                p[k] = uint8_t(std::lround((p[k] * a + line[k] * under * (1 - a)) / out));
            p[3] = uint8_t(std::lround(out * 255));
        }
    }
}

}  // namespace icon
