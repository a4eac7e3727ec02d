// GLSL 3.30 sources of the GL backend's passes: lit instanced meshes, blob shadows, particles,
// world text, UI and the multisample resolve.
#pragma once

namespace engine::shaders {

// Fog shared by the 3D passes: linear in the distance from the camera.
#define WHIRLWIND_FOG_GLSL                                                                       \
    "uniform vec3 uCameraPos; uniform vec3 uFogColor; uniform vec3 uFogRange;\n"                 \
    "float FogAmount(vec3 world) {\n"                                                            \
    "  float d = length(world - uCameraPos);\n"                                                  \
    "  return uFogRange.z * clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n" \
    "}\n"

// Every face of a mesh is flat (its three vertices share one normal), so the light is worked
// out per vertex: the same colour as per pixel, at a fraction of the cost on a software
// rasteriser, where every covered pixel runs the fragment shader.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vColor;
out vec3 vWorld;
out float vAlpha;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vAlpha = iColor.a;
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // The inverse transpose of the model's 3x3 part up to its scale: its cofactors, with the
    // determinant's sign so that a mirrored model keeps its normals outwards.
    vec3 a = iModel0.xyz, b = iModel1.xyz, c = iModel2.xyz;
    vec3 n = cross(b, c) * aNormal.x + cross(c, a) * aNormal.y + cross(a, b) * aNormal.z;
    n = normalize(n) * sign(dot(a, cross(b, c)));
    float direct = max(dot(n, -uLightDirection), 0.0);
    // Sky from above, a darker bounce from below: faces that the light misses still read.
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vec3 base = aColor.rgb * mix(vec3(1.0), iColor.rgb, aColor.a);
    vColor = base * (ambient + uLightColor * direct * 0.75);
    gl_Position = uViewProjection * world;
}
)";

// The dither keeps a pixel only when alpha × 16 exceeds its cell's threshold plus a half: at alpha
// 0.5, thresholds 0 to 7 stay and 8 to 15 are discarded, which is half the pixels. The row comes
// from uRowFromBottom so that the pattern sits on the same screen rows whichever way up the frame
// is drawn. Surviving pixels are written with alpha 1, so a faded mesh still hides what is behind
// it.
inline constexpr const char* kMeshFragment = "#version 330 core\n" WHIRLWIND_FOG_GLSL R"(
in vec3 vColor;
in vec3 vWorld;
in float vAlpha;
uniform vec2 uRowFromBottom;  // the pixel's row on screen: x + y × gl_FragCoord.y
out vec4 outColor;
// A colour whose alpha is below 1 draws screen-door see-through: a 4×4 ordered pattern keeps
// that share of the pixels, so a faded mesh needs no sorting and no second pass.
const float kDither[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0, 3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
void main() {
    if (vAlpha < 0.999) {
        ivec2 cell = ivec2(int(gl_FragCoord.x), int(uRowFromBottom.x + uRowFromBottom.y * gl_FragCoord.y)) & 3;
        if (vAlpha * 16.0 <= kDither[cell.y * 4 + cell.x] + 0.5)
            discard;
    }
    outColor = vec4(mix(vColor, uFogColor, FogAmount(vWorld)), 1.0);
}
)";

// The quad has no vertex data of its own: the two low bits of gl_VertexID pick the corner, so
// vertices 0 to 3 give (-1,-1), (1,-1), (-1,1), (1,1), the order of a triangle strip. It lies flat
// at the height of iCentre, and the two radii stretch it along x and z: radii (2, 1) cover 4 by 2
// units.
inline constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 iCentre;
layout(location = 1) in vec2 iRadius;
layout(location = 2) in float iOpacity;
uniform mat4 uViewProjection;
out vec2 vLocal;
out float vOpacity;
out vec3 vWorld;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vLocal = corner;
    vOpacity = iOpacity;
    vec3 world = iCentre + vec3(corner.x * iRadius.x, 0.0, corner.y * iRadius.y);
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The blob is full strength out to 0.35 of the radius and reaches zero at 1, so the quad's
// corners, where r goes up to about 1.41, stay invisible. Fog lowers the alpha instead of mixing
// in the fog colour, because a shadow tinted with fog would still darken or lighten the ground
// beneath it.
inline constexpr const char* kShadowFragment = "#version 330 core\n" WHIRLWIND_FOG_GLSL R"(
in vec2 vLocal;
in float vOpacity;
in vec3 vWorld;
out vec4 outColor;
void main() {
    float r = length(vLocal);
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, r)) * (1.0 - FogAmount(vWorld));
    outColor = vec4(0.05, 0.06, 0.1, a);
}
)";

// Spreads the corners along the camera's right and up axes so that the quad faces the viewer.
// iSize is the full width, hence the half: size 2 puts each edge 1 unit from the centre, provided
// both axes have unit length.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 iPosition;
layout(location = 1) in float iSize;
layout(location = 2) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -1.0 : 1.0, (gl_VertexID & 2) == 0 ? -1.0 : 1.0);
    vLocal = corner;
    vColor = iColor;
    vec3 world = iPosition + (uCameraRight * corner.x + uCameraUp * corner.y) * (iSize * 0.5);
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Squaring the falloff gives a soft edge: halfway out, a quarter of the alpha is left, and from r
// = 1 outwards nothing. Alphas under 0.004, about one step of an 8-bit channel, are discarded. The
// colour is not multiplied by alpha here, so blending has to do that.
inline constexpr const char* kParticleFragment = "#version 330 core\n" WHIRLWIND_FOG_GLSL R"(
in vec2 vLocal;
in vec4 vColor;
in vec3 vWorld;
out vec4 outColor;
void main() {
    float r = length(vLocal);
    float soft = clamp(1.0 - r, 0.0, 1.0);
    float a = vColor.a * soft * soft;
    if (a < 0.004) discard;
    outColor = vec4(mix(vColor.rgb, uFogColor, FogAmount(vWorld)), a);
}
)";

// Positions arrive already in world space, so there is no model matrix, and labels at different
// places and in different colours can share one draw.
inline constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Only the atlas's red channel is read, as glyph coverage. Fog counts for half, so text keeps at
// least half of its own colour and stays readable where a mesh would fade into the fog completely.
inline constexpr const char* kTextFragment = "#version 330 core\n" WHIRLWIND_FOG_GLSL R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    float a = vColor.a * texture(uAtlas, vUv).r;
    if (a < 0.004) discard;
    outColor = vec4(mix(vColor.rgb, uFogColor, FogAmount(vWorld) * 0.5), a);
}
)";

// Positions use the same units as uScreen, and y is not flipped here: (0, 0) maps to clip (-1, -1)
// and uScreen to (1, 1). With a 1280 by 720 screen, (640, 360) lands on (0, 0). Depth is constant,
// so overlapping elements rely on draw order.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vPage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPage = aPage;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The page chooses the texture per vertex, below 0.5 sprites and otherwise the font, so icons and
// text can share a batch without a texture change that would split it. All three corners of a
// triangle must carry the same page, or the choice would switch partway across it.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vPage;
uniform sampler2D uSprites;
uniform sampler2D uFont;
out vec4 outColor;
void main() {
    float coverage = vPage < 0.5 ? texture(uSprites, vUv).r : texture(uFont, vUv).r;
    outColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// The resolve of the renderer's own multisampled framebuffer: one triangle that covers the
// screen (no vertex buffer), each pixel the mean of its samples, read from row uFlip.x +
// uFlip.y × the row written (the frame may be drawn upside down). The fragment shader is given
// its sample count as SAMPLES after the version line.
inline constexpr const char* kResolveVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2((gl_VertexID & 1) != 0 ? 3.0 : -1.0, (gl_VertexID & 2) != 0 ? 3.0 : -1.0);
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// There is no version line here, since SAMPLES has to be defined between it and this body. uFlip
// (0, 1) reads the row being written; for a 720-row frame, (719, -1) reads row 719 for row 0 and
// so turns the picture over. SAMPLES must match the texture, because fetching a sample it lacks is
// undefined.
inline constexpr const char* kResolveFragmentBody = R"(
uniform sampler2DMS uColour;
uniform vec2 uFlip;
out vec4 outColor;
void main() {
    ivec2 pixel = ivec2(gl_FragCoord.xy);
    pixel.y = int(uFlip.x + uFlip.y * float(pixel.y));
    vec3 sum = vec3(0.0);
    for (int i = 0; i < SAMPLES; ++i)
        sum += texelFetch(uColour, pixel, i).rgb;
    outColor = vec4(sum / float(SAMPLES), 1.0);
}
)";

#undef WHIRLWIND_FOG_GLSL

}  // namespace engine::shaders
