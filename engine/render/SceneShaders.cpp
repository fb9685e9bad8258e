#include "engine/render/SceneShaders.h"

namespace engine::shaders {

namespace {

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

vec3 SkyColor(vec3 dir, float sunGlow) {
  float up = dir.y;
  vec3 c = up >= 0.0 ? mix(uSkyHorizon, uSkyZenith, pow(up, 0.6))
                     : mix(uSkyHorizon, uSkyGround, pow(min(-up * 4.0, 1.0), 0.5));
  float s = max(dot(dir, uSunDirection), 0.0);
  c += uSunColor * sunGlow * (pow(s, 800.0) * 2.5 + pow(s, 10.0) * 0.18);
  return c;
}
)";

}  // namespace

std::string SceneVertex(int detail) {
  return Header(detail) + R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;

uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform int uDoubleSided;

out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
#if DETAIL == 0
out vec3 vLight;
#endif

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalize(uNormalMatrix * aNormal);
  vUv = aUv;
#if DETAIL == 0
  vec3 n = vNormal;
  if (uDoubleSided == 1 && dot(n, uCameraPosition - vWorld) < 0.0) n = -n;
  vLight = uAmbient * (0.75 + 0.25 * n.y) + uSunColor * max(dot(n, uSunDirection), 0.0);
#endif
  gl_Position = uViewProjection * world;
}
)";
}

std::string SceneFragment(int detail) {
  return Header(detail) + kSkyFunction + R"(
uniform vec4 uColor;
uniform int uWater;
uniform int uUnlit;
uniform int uDoubleSided;
uniform vec2 uTextureOffset;
uniform vec2 uTextureScale;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec2 uFog;  // start, end; fog is off when end <= start

in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
#if DETAIL == 0
in vec3 vLight;
#endif
out vec4 fragColor;

// Two sets of ripples that bend each other, so the bands never look ruled. 0..1.
float Ripples(vec2 p) {
  float a = sin(p.x * 3.0 + sin(p.y * 1.7) * 1.6);
  float b = sin(p.y * 4.0 - p.x * 1.1 + sin(p.x * 2.3 + p.y * 0.7) * 1.2);
  return 0.5 + 0.25 * (a + b);
}

void main() {
  vec3 toEye = uCameraPosition - vWorld;
  float dist = length(toEye);
  vec3 view = toEye / max(dist, 1e-4);
  vec3 n = normalize(vNormal);
  if (uDoubleSided == 1 && dot(n, view) < 0.0) n = -n;

  vec3 base = uColor.rgb;
  float shine = 0.12;
  float hardness = 24.0;
  if (uWater == 1) {
    vec2 p = (vUv * uTextureScale + uTextureOffset) * 6.2831853;
    float w = Ripples(p);
    base *= 0.78 + 0.42 * w;
    base += vec3(smoothstep(0.80, 0.97, w) * 0.35);
#if DETAIL == 2
    // Tilt the normal along the ripple slope so the sun glints off the crests.
    vec2 e = vec2(0.05, 0.0);
    vec2 slope = vec2(Ripples(p + e.xy) - w, Ripples(p + e.yx) - w) / e.x;
    n = normalize(n + vec3(slope.x, 0.0, slope.y) * 0.08);
#endif
    shine = 0.9;
    hardness = 90.0;
  }

  vec3 color = base;
  if (uUnlit == 0) {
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

  if (uFog.y > uFog.x) {
    float f = clamp((dist - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
    color = mix(color, SkyColor(-view, 0.0), f * (2.0 - f));
  }
  fragColor = vec4(color, uColor.a);
}
)";
}

std::string SkyVertex() {
  return R"(#version 330 core
out vec2 vNdc;
void main() {
  // One triangle that covers the screen: (-1,-1), (3,-1), (-1,3).
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane, so anything drawn hides it
}
)";
}

std::string SkyFragment() {
  return std::string("#version 330 core\n") + kSkyFunction + R"(
uniform mat4 uInverseViewProjection;
in vec2 vNdc;
out vec4 fragColor;
void main() {
  vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  fragColor = vec4(SkyColor(dir, 1.0), 1.0);
}
)";
}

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

std::string ScreenFragment() {
  return R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;  // one texel of the scene picture
uniform int uSmoothing;
uniform int uGrading;
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uTint;
uniform float uRainFade;
uniform float uTime;
uniform float uAspect;

in vec2 vUv;
out vec4 fragColor;

const vec3 kLuma = vec3(0.299, 0.587, 0.114);

vec3 Scene(vec2 uv) { return texture(uScene, uv).rgb; }

// Edge smoothing in the manner of FXAA: find the edge direction from the luma of the
// four diagonal neighbours and blur along it, keeping the blur inside the local range.
vec3 Smoothed(vec2 uv) {
  vec3 m = Scene(uv);
  float lNW = dot(Scene(uv + vec2(-1.0, -1.0) * uTexel), kLuma);
  float lNE = dot(Scene(uv + vec2(1.0, -1.0) * uTexel), kLuma);
  float lSW = dot(Scene(uv + vec2(-1.0, 1.0) * uTexel), kLuma);
  float lSE = dot(Scene(uv + vec2(1.0, 1.0) * uTexel), kLuma);
  float lM = dot(m, kLuma);
  float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
  float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
  if (lMax - lMin < 0.05) return m;
  vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
  float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
  dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) * uTexel;
  vec3 a = 0.5 * (Scene(uv - dir / 6.0) + Scene(uv + dir / 6.0));
  vec3 b = 0.5 * a + 0.25 * (Scene(uv - dir * 0.5) + Scene(uv + dir * 0.5));
  float lB = dot(b, kLuma);
  return (lB < lMin || lB > lMax) ? a : b;
}

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Drops on the lens: one chance of a drop per grid cell, sliding slowly down. Returns the
// refraction offset in xy and how much of a drop covers this pixel in z.
vec3 RainDrops(vec2 uv) {
  vec2 grid = vec2(9.0 * uAspect, 9.0);
  vec2 p = uv * grid;
  float column = floor(p.x);
  p.y += uTime * (0.15 + 0.25 * Hash(vec2(column, 3.0)));
  vec2 cell = floor(p);
  float h = Hash(cell);
  if (h > uRainFade) return vec3(0.0);
  vec2 centre = vec2(Hash(cell + 7.1), Hash(cell + 3.7)) * 0.6 + 0.2;
  float radius = 0.12 + 0.16 * Hash(cell + 1.3);
  vec2 d = (fract(p) - centre) * vec2(1.0, 0.8);
  float cover = smoothstep(radius, radius * 0.75, length(d));
  return vec3(-d * cover * 0.5 / grid, cover);
}

void main() {
  vec2 uv = vUv;
  float drop = 0.0;
  if (uRainFade > 0.0) {
    vec3 r = RainDrops(uv);
    uv += r.xy;
    drop = r.z;
  }
  vec3 c = uSmoothing == 1 ? Smoothed(uv) : Scene(uv);
  c = mix(c, c * 0.85 + vec3(0.08, 0.1, 0.12), drop * 0.6);
  if (uGrading == 1) {
    c = mix(vec3(dot(c, kLuma)), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c *= uTint;
  }
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";
}

}  // namespace engine::shaders
