/*
 * Builds the GLSL 3.30 source text for instanced scene objects, the sky and the full-screen pass;
 * the renderer compiles each vertex and fragment pair into a program. Variants come from #define
 * lines put in front of a fixed body, so the preprocessor drops the paths a program doesn't need.
 * Scene and sky fragments share one block of sky functions, which keeps fog and sky colours in
 * step. The renderer finds uniforms by name and feeds instance attributes by location, so a rename
 * or renumbering here must be matched there.
 */
#include "engine/render/SceneShaders.h"

namespace engine::shaders {

namespace {

// GLSL wants #version ahead of all other code, so this text has to start the source. The detail
// must be 0, 1 or 2: at 3, for instance, the fragment shader would call FogSky, which is defined
// only below 2, and fail to compile.
std::string Header(int detail) {
  return "#version 330 core\n#define DETAIL " + std::to_string(detail) + "\n";
}

// Shared by the scene (for fog) and the sky, so distant objects melt into the sky behind them.
const char* const kSkyFunction = R"(
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyGround;
uniform vec3 uSunDirection;  // towards the sun
uniform vec3 uSunColor;

// Above the horizon the zenith comes in as up^0.6, below it the ground as the root of
// four times the depth. The software renderer works out both sides of a choice, so the
// two curves share one power: x^0.5 is the root.
vec3 SkyAt(float up) {
  bool above = up >= 0.0;
  float h = pow(above ? up : min(-up * 4.0, 1.0), above ? 0.6 : 0.5);
  return mix(uSkyHorizon, above ? uSkyZenith : uSkyGround, h);
}

vec3 SkyGradient(vec3 dir) { return SkyAt(dir.y); }

vec3 SkyWithSun(vec3 dir) {
  // The sun's disc (s^800) and glow (s^10) by squaring: the software renderer's powers
  // are a logarithm and an exponential each.
  float s = max(dot(dir, uSunDirection), 0.0);
  float s2 = s * s;
  float s10 = s2 * s2 * s2 * s2 * s2;
  float s40 = (s10 * s10) * (s10 * s10);
  float s160 = (s40 * s40) * (s40 * s40);
  float s640 = (s160 * s160) * (s160 * s160);
  return SkyGradient(dir) + uSunColor * (s640 * s160 * 2.5 + s10 * 0.18);
}
)";

}  // namespace

// Both scene stages must be built with the same detail, because it decides which values pass
// between them. Detail 0 lights each corner here and hands over the result, detail 1 leaves the
// lighting to the pixels, and detail 2 also sends the world position for per-pixel view, highlight
// and fog. A matrix attribute takes one location per column: iModel fills 3 to 6 and iNormalMatrix
// 7 to 9, hence iColor at 10.
std::string SceneVertex(int detail) {
  // The order in main matters: gl_Position comes before the fog, which reads its w, and the normal
  // is flipped before vLight uses it. With fog from 50 to 250, a corner at depth 100 gets (100 -
  // 50) / 200 = 0.25. When fog is off the value is -1, which the fragment stage clamps to 0.
  return Header(detail) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance (see InstanceData).
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iTexture;  // offset xy, scale zw
layout(location = 12) in vec4 iFlags;    // water, unlit, double-sided

uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec2 uFog;  // start, end; fog is off when end <= start

out vec3 vNormal;
out vec2 vUv;
flat out vec4 vColor;
flat out vec3 vFlags;
#if DETAIL == 2
out vec3 vWorld;
#else
// x: how far into the fog, by depth along the view (which, unlike the distance, varies
// linearly across a triangle, so the pixels get it exactly); y: height above the eye.
out vec2 vFog;
#endif
#if DETAIL == 0
out vec3 vLight;
#endif

void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vec3 n = normalize(iNormalMatrix * aNormal);
  vUv = aUv * iTexture.zw + iTexture.xy;
  vColor = iColor;
  vFlags = iFlags.xyz;
  gl_Position = uViewProjection * world;
#if DETAIL == 2
  vWorld = world.xyz;
#else
  // A double-sided surface shows its lit side by the corners' view of it.
  if (iFlags.z > 0.5 && dot(n, uCameraPosition - world.xyz) < 0.0) n = -n;
  float fog = uFog.y > uFog.x ? (gl_Position.w - uFog.x) / (uFog.y - uFog.x) : -1.0;
  vFog = vec2(fog, world.y - uCameraPosition.y);
#endif
#if DETAIL == 0
  vLight = uAmbient * (0.75 + 0.25 * n.y) + uSunColor * max(dot(n, uSunDirection), 0.0);
#endif
  vNormal = n;
}
)";
}

// Water is a compile-time choice: the fragment code never reads the water flag in vFlags.x, so the
// renderer has to pick the right program for each run of objects. Unlit surfaces skip the lighting
// but still take fog. The instance's alpha passes through unchanged for the blending of
// transparent objects.
std::string SceneFragment(int detail, bool water) {
  // The cheap Wave meets the sine at its peaks: x = pi/2 gives y = -0.5 and a result of 1. The sun
  // highlight is added only at detail 2. Fog is eased by f * (2 - f), so it thickens early and
  // levels off: 0.25 becomes 0.4375 and 0.5 becomes 0.75.
  return Header(detail) + "#define WATER " + (water ? "1" : "0") + "\n" + kSkyFunction + R"(
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec2 uFog;  // start, end; fog is off when end <= start

in vec3 vNormal;
in vec2 vUv;
flat in vec4 vColor;
flat in vec3 vFlags;
#if DETAIL == 2
in vec3 vWorld;
#else
in vec2 vFog;
#endif
#if DETAIL == 0
in vec3 vLight;
#endif
out vec4 fragColor;

#if DETAIL == 2
float Wave(float x) { return sin(x); }
#else
// A parabola for each half of the sine (within 6 %): the software renderer's sine is
// several times dearer, and the ripples take four of them.
float Wave(float x) {
  float y = fract(x * 0.15915494) * 2.0 - 1.0;  // x = pi * (y + 1) + 2 pi k
  return -4.0 * y * (1.0 - abs(y));
}
#endif

// Two sets of ripples that bend each other, so the bands never look ruled. 0..1.
float Ripples(vec2 p) {
  float a = Wave(p.x * 3.0 + Wave(p.y * 1.7) * 1.6);
  float b = Wave(p.y * 4.0 - p.x * 1.1 + Wave(p.x * 2.3 + p.y * 0.7) * 1.2);
  return 0.5 + 0.25 * (a + b);
}

#if DETAIL < 2
// The sky colour behind a fogged point, with a root in place of the zenith's up^0.6 too
// (the same curve below the horizon, where the fog lies on the ground): the power cost
// a fifth of this program on the software renderer.
vec3 FogSky(float up) {
  bool above = up >= 0.0;
  float h = sqrt(min(above ? up : -up * 4.0, 1.0));
  return mix(uSkyHorizon, above ? uSkyZenith : uSkyGround, h);
}
#endif

void main() {
#if DETAIL == 2
  vec3 toEye = uCameraPosition - vWorld;
  float dist = length(toEye);
  vec3 view = toEye / max(dist, 1e-4);
  vec3 n = normalize(vNormal);
  if (vFlags.z > 0.5 && dot(n, view) < 0.0) n = -n;
#else
  vec3 n = normalize(vNormal);
#endif

  vec3 base = vColor.rgb;
  float shine = 0.12;
  float hardness = 24.0;
#if WATER && DETAIL == 0
  // Low quality: calm water, one flat sheen instead of ripples and glints.
  shine = 0.05;
#elif WATER
  {
    vec2 p = vUv * 6.2831853;
    float w = Ripples(p);
    base *= 0.78 + 0.42 * w;
    base += vec3(smoothstep(0.80, 0.97, w) * 0.35);
    // The crests catch the sun; a broad highlight keeps the glints from flickering.
    shine = 0.25 + 1.2 * w * w;
    hardness = 40.0;
  }
#endif

  vec3 color = base;
  if (vFlags.y < 0.5) {
#if DETAIL == 0
    color = base * vLight;
#else
    float diffuse = max(dot(n, uSunDirection), 0.0);
    color = base * (uAmbient * (0.75 + 0.25 * n.y) + uSunColor * diffuse);
#if DETAIL == 2
    vec3 h = normalize(uSunDirection + view);
    color += uSunColor * shine * pow(max(dot(n, h), 0.0), hardness) * step(0.0, diffuse);
#endif
#endif
  }

#if DETAIL == 2
  if (uFog.y > uFog.x) {
    float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, SkyGradient(-view), f * (2.0 - f));
  }
#else
  // gl_FragCoord.w is one over the view depth, so the height over it is the slope of
  // the view ray: the sky colour behind the point, near the horizon where fog is thick.
  float f = clamp(vFog.x, 0.0, 1.0);
  color = mix(color, FogSky(vFog.y * gl_FragCoord.w), f * (2.0 - f));
#endif
  fragColor = vec4(color, vColor.a);
}
)";
}

// Needs no vertex buffer: IDs 0, 1 and 2 give the bit pairs (0,0), (2,0) and (0,2), which scale to
// the three corners. The depth comes out as exactly 1, the cleared value, so the sky shows only
// under a less-or-equal depth test.
std::string SkyVertex() {
  return R"(#version 330 core
uniform mat4 uInverseViewProjection;
// The near and far planes are flat, so the ray from a point of one to the point of the
// other behind it is linear across the screen and interpolates exactly.
noperspective out vec3 vRay;
void main() {
  // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vRay = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, so anything drawn hides it
}
)";
}

std::string SkyFragment() {
  return std::string("#version 330 core\n") + kSkyFunction + R"(
noperspective in vec3 vRay;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  fragColor = vec4(SkyWithSun(dir), 1.0);
}
)";
}

// Corners at -1 and 3 become texture coordinates 0 and 2, so the visible part of the triangle
// spans exactly 0 to 1. The depth of 0 relies on the renderer having switched the depth test off.
std::string ScreenVertex() {
  return R"(#version 330 core
out vec2 vUv;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vUv = p * 0.5 + 0.5;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";
}

// The three switches give eight variants, which the renderer builds on demand and keeps by effect
// bits. Rain bends the coordinate before the picture is sampled, so smoothing works at the
// refracted spot; grading comes last and so colours the drops too. With all three off this is a
// plain copy, used for scaling.
std::string ScreenFragment(bool smoothing, bool grading, bool rain) {
  // In Smoothed, a bright row over a dark one (lumas 1 and 0) gives dir (-2, 0) and reduce 0.0625;
  // the quotient -32 is clamped to -4 texels, so the taps lie two thirds of a texel either side
  // along the edge. reduce also keeps flat areas from dividing by zero. In RainDrops a cell holds
  // a drop when its hash is at most uRainFade, so 0.3 fills roughly 30 % of cells. Contrast pivots
  // on 0.5: at 1.2, 0.8 becomes 0.86, and the final clamp catches overshoot.
  return std::string("#version 330 core\n") + "#define SMOOTHING " + (smoothing ? "1" : "0") +
         "\n#define GRADING " + (grading ? "1" : "0") + "\n#define RAIN " + (rain ? "1" : "0") +
         R"(
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the scene picture
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uTint;
uniform float uRainFade;
uniform vec3 uRainShape;  // drop density, drop size, speed: 1 is the default look
uniform float uTime;
uniform float uAspect;

in vec2 vUv;
out vec4 fragColor;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec3 Scene(vec2 uv) { return texture(uScene, uv).rgb; }

// Edge smoothing in the manner of FXAA: find the edge direction from the luma of the
// four diagonal neighbours and blend two taps along it. The neighbours are fetched
// unfiltered, which the software renderer does far faster than filtered taps.
float LumaAt(ivec2 t, ivec2 last) { return dot(texelFetch(uScene, clamp(t, ivec2(0), last), 0).rgb, kLuma); }

vec3 Smoothed(vec2 uv) {
  ivec2 size = textureSize(uScene, 0);
  ivec2 last = size - 1;
  ivec2 t = ivec2(uv * vec2(size));
  vec3 m = Scene(uv);
  float lNW = LumaAt(t + ivec2(-1, 1), last);
  float lNE = LumaAt(t + ivec2(1, 1), last);
  float lSW = LumaAt(t + ivec2(-1, -1), last);
  float lSE = LumaAt(t + ivec2(1, -1), last);
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -4.0, 4.0) * uTexel;
  vec3 a = 0.5 * (Scene(uv - dir / 6.0) + Scene(uv + dir / 6.0));
  // Flat areas keep their own colour.
  float contrast = max(max(lNW, lNE), max(lSW, lSE)) - min(min(lNW, lNE), min(lSW, lSE));
  return mix(m, a, smoothstep(0.04, 0.12, contrast));
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Drops on the lens: one chance of a drop per grid cell, sliding slowly down. Returns the
// refraction offset in xy and how much of a drop covers this pixel in z.
vec3 RainDrops(vec2 uv) {
  vec2 grid = vec2(9.0 * uAspect, 9.0) * uRainShape.x;
  vec2 p = uv * grid;
  float column = floor(p.x);
  p.y += uTime * uRainShape.z * (0.15 + 0.25 * Hash(vec2(column, 3.0)));
  vec2 cell = floor(p);
  float h = Hash(cell);
  if (h > uRainFade) return vec3(0.0);
  // One hash per cell; the drop's place and size come from its digits.
  vec2 centre = fract(h * vec2(13.7, 71.3)) * 0.6 + 0.2;
  float radius = min(0.45, (0.12 + 0.16 * fract(h * 37.1)) * uRainShape.y);
  vec2 d = (fract(p) - centre) * vec2(1.0, 0.8);
  float cover = smoothstep(radius, radius * 0.75, length(d));
  return vec3(-d * cover * 0.5 / grid, cover);
}

void main() {
  vec2 uv = vUv;
#if RAIN
  vec3 r = RainDrops(uv);
  uv += r.xy;
#endif
#if SMOOTHING
  vec3 c = Smoothed(uv);
#else
  vec3 c = Scene(uv);
#endif
#if RAIN
  c = mix(c, c * 0.85 + vec3(0.08, 0.1, 0.12), r.z * 0.6);
#endif
#if GRADING
  c = mix(vec3(dot(c, kLuma)), c, uSaturation);
  c = (c - 0.5) * uContrast + 0.5;
  c *= uTint;
#endif
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}

}  // namespace engine::shaders
