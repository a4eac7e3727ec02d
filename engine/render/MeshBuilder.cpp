// Flat-shaded primitives: every face gets its own vertices and normal, which gives the faceted
// low-poly look and needs no smoothing groups.
#include "engine/render/MeshBuilder.h"

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>

namespace engine {
namespace {

// Faces are flat, so the two triangles of a quad carry the same attributes at the corners they
// share: one vertex can serve both. Only bit-identical vertices are merged, so every triangle
// keeps exactly the corners it had and draws the same pixels, while the software driver, which
// shades every vertex on the calling thread, shades about a third fewer.
void ShareIdenticalVertices(Mesh& mesh) {
    using Bits = std::array<std::uint32_t, sizeof(MeshVertex) / sizeof(std::uint32_t)>;
    // The division above rounds down, so a vertex size that is not a multiple of four would leave
    // its last bytes out of the comparison.
    static_assert(sizeof(Bits) == sizeof(MeshVertex), "a vertex is all floats");
    // Keys are compared as raw bits, not as floats, so 0.0 and -0.0 count as different and a NaN
    // still equals itself, which keeps the map's ordering valid.
    std::map<Bits, std::uint32_t> indexOf;
    std::vector<MeshVertex> shared;
    std::vector<std::uint32_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Bits bits;
        std::memcpy(bits.data(), &mesh.vertices[i], sizeof(bits));
        // The candidate index is the current size of `shared`, which is where the vertex lands if
        // it is new. A quad stored as a, b, c, a, c, d gets the remap 0, 1, 2, 0, 2, 3 and keeps
        // four vertices.
        const auto [slot, added] = indexOf.try_emplace(bits, static_cast<std::uint32_t>(shared.size()));
        if (added)
            shared.push_back(mesh.vertices[i]);
        remap[i] = slot->second;
    }
    for (std::uint32_t& index : mesh.indices)
        index = remap[index];
    mesh.vertices = std::move(shared);
}

}  // namespace

// Callers may pass corners in either winding: the face is turned here so that it runs
// counter-clockwise seen from outside. This works only if `inside` lies behind the face's plane,
// as it does for convex parts.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, Vec3 inside, PartColor color) {
    Vec3 normal = glm::cross(b - a, c - a);
    const float length = glm::length(normal);
    // The length is twice the triangle's area. Returning before the division avoids a NaN normal,
    // and nothing has been added to the mesh yet.
    if (length < 1e-9f)
        return;  // degenerate (a cone's tip), nothing to see
    normal /= length;
    // Corners and normal have to turn together, otherwise lighting and winding would disagree
    // about which side is the front.
    if (glm::dot(normal, (a + b + c) / 3.f - inside) < 0) {
        std::swap(b, c);
        normal = -normal;
    }
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vec4 rgba(color.rgb, color.tint);
    for (const Vec3& p : {a, b, c})
        mesh.vertices.push_back({p, normal, rgba});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 inside, PartColor color) {
    Triangle(a, b, c, inside, color);
    Triangle(a, c, d, inside, color);
}

// x and z run from -1 to 1 across half the size, while y runs from 0 to 1 over the full height,
// because `base` is the bottom centre. For size (2, 3, 4), unrotated, p110 is base + (1, 3, -2).
MeshBuilder& MeshBuilder::Box(Vec3 base, Vec3 size, PartColor color, Quat rotation) {
    const Vec3 h = size * 0.5f;
    auto at = [&](float x, float y, float z) { return base + rotation * Vec3(x * h.x, y * size.y, z * h.z); };
    const Vec3 inside = base + rotation * Vec3(0, h.y, 0);
    const Vec3 p000 = at(-1, 0, -1), p100 = at(1, 0, -1), p110 = at(1, 1, -1), p010 = at(-1, 1, -1);
    const Vec3 p001 = at(-1, 0, 1), p101 = at(1, 0, 1), p111 = at(1, 1, 1), p011 = at(-1, 1, 1);
    Quad(p000, p100, p110, p010, inside, color);  // back (-z)
    Quad(p001, p101, p111, p011, inside, color);  // front (+z)
    Quad(p000, p001, p011, p010, inside, color);  // left
    Quad(p100, p101, p111, p110, inside, color);  // right
    Quad(p010, p110, p111, p011, inside, color);  // top
    Quad(p000, p100, p101, p001, inside, color);  // bottom
    return *this;
}

MeshBuilder& MeshBuilder::Cone(Vec3 base, float radius, float topRadius, float height, int sides, PartColor color,
                               Quat rotation) {
    // Fewer than three sides would enclose no volume.
    sides = std::max(sides, 3);
    const Vec3 inside = base + rotation * Vec3(0, height * 0.5f, 0);
    const Vec3 bottomCentre = base, topCentre = base + rotation * Vec3(0, height, 0);
    auto ring = [&](int i, float r, float y) {
        const float angle = 2 * std::numbers::pi_v<float> * i / sides;
        return base + rotation * Vec3(std::cos(angle) * r, y, std::sin(angle) * r);
    };
    for (int i = 0; i < sides; ++i) {
        const Vec3 b0 = ring(i, radius, 0), b1 = ring(i + 1, radius, 0);
        const Vec3 t0 = ring(i, topRadius, height), t1 = ring(i + 1, topRadius, height);
        // A frustum needs a quad per side and a top cap; a point needs only one triangle per side.
        // With the bottom cap, six sides give 24 triangles for a frustum and 12 for a cone.
        if (topRadius > 0) {
            Quad(b0, b1, t1, t0, inside, color);
            Triangle(topCentre, t0, t1, inside, color);
        } else {
            Triangle(b0, b1, topCentre, inside, color);
        }
        Triangle(bottomCentre, b0, b1, inside, color);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Cylinder(Vec3 base, float radius, float height, int sides, PartColor color, Quat rotation) {
    return Cone(base, radius, radius, height, sides, color, rotation);
}

// Ring 0 is the top pole and ring `rings` the bottom one. Four rings of eight segments give 16
// pole triangles and 16 quads, 48 triangles in all.
MeshBuilder& MeshBuilder::Sphere(Vec3 centre, float radius, int rings, int segments, PartColor color) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto at = [&](int ring, int segment) {
        const float polar = std::numbers::pi_v<float> * ring / rings;
        const float azimuth = 2 * std::numbers::pi_v<float> * segment / segments;
        return centre +
               radius * Vec3(std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
            // At a pole two corners of the quad coincide, so one triangle is enough. At the bottom
            // the sine of pi is not exactly zero in floats, and the sliver could slip past the
            // length test in Triangle.
            if (r == 0)
                Triangle(a, c, d, centre, color);
            else if (r == rings - 1)
                Triangle(a, b, c, centre, color);
            else
                Quad(a, b, c, d, centre, color);
        }
    return *this;
}

MeshBuilder& MeshBuilder::Plane(Vec3 centre, Vec2 size, PartColor color) {
    const Vec3 h(size.x * 0.5f, 0, size.y * 0.5f);
    // A plane has no interior, so a point beneath it stands in for one and makes the normal face
    // up. It is one-sided: no face is added for the underside.
    const Vec3 below = centre - kUp;
    Quad(centre + Vec3(-h.x, 0, -h.z), centre + Vec3(h.x, 0, -h.z), centre + Vec3(h.x, 0, h.z),
         centre + Vec3(-h.x, 0, h.z), below, color);
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) {
    // Merging comes first, while the vertices are still the builder's own; RecalculateBounds then
    // gives the finished mesh its bounds and a fresh revision.
    ShareIdenticalVertices(mesh);
    auto built = std::make_shared<Mesh>(std::move(mesh));
    built->name = std::move(name);
    built->RecalculateBounds();
    // A moved-from mesh has no guaranteed contents, so it is replaced with an empty one and the
    // builder can start another mesh.
    mesh = Mesh();
    return built;
}

}  // namespace engine
