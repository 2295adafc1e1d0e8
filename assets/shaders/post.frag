// The last pass: from the scene's linear light to the screen. With
// post-processing on: edge smoothing, exposure, ACES tone mapping, a
// lift/gamma/gain grade, saturation and contrast, and a vignette; off: the
// light is only clipped. The screen tint applies either way.

in vec2 vUv;

uniform sampler2D uScene;
uniform int uPost;
uniform float uExposure;
uniform vec3 uLift;
uniform vec3 uGamma;
uniform vec3 uGain;
uniform float uSaturation;
uniform float uContrast;
uniform float uVignette;
uniform float uAspect;
// rgb: the tint (display space), a: its strength.
uniform vec4 uTint;
uniform int uAntialias;
// One texel of the scene picture.
uniform vec2 uSceneTexel;

out vec4 fragColor;

// The usual rational fit of the ACES film curve.
vec3 aces(vec3 x) {
  return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

vec3 toDisplay(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}

float luma(vec3 c) {
  return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// Brightness as the eye judges it, for finding edges in linear light.
float edgeLuma(vec3 c) {
  return sqrt(luma(clamp(c, 0.0, 1.0)));
}

// Fast approximate anti-aliasing: where the four diagonal neighbours say an
// edge runs through this pixel, blend along the edge, not across it.
vec3 smoothEdges(vec2 uv) {
  vec3 m = texture(uScene, uv).rgb;
  float nw = edgeLuma(texture(uScene, uv + vec2(-1.0, -1.0) * uSceneTexel).rgb);
  float ne = edgeLuma(texture(uScene, uv + vec2(1.0, -1.0) * uSceneTexel).rgb);
  float sw = edgeLuma(texture(uScene, uv + vec2(-1.0, 1.0) * uSceneTexel).rgb);
  float se = edgeLuma(texture(uScene, uv + vec2(1.0, 1.0) * uSceneTexel).rgb);
  float lm = edgeLuma(m);
  float lowest = min(lm, min(min(nw, ne), min(sw, se)));
  float highest = max(lm, max(max(nw, ne), max(sw, se)));
  // Flat areas (and faint edges) are left as they are.
  if (highest - lowest < max(0.0312, highest * 0.125)) return m;
  vec2 dir = vec2(-((nw + ne) - (sw + se)), (nw + sw) - (ne + se));
  float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
  float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
  dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uSceneTexel;
  vec3 near = 0.5 * (texture(uScene, uv + dir * (1.0 / 3.0 - 0.5)).rgb + texture(uScene, uv + dir * (2.0 / 3.0 - 0.5)).rgb);
  vec3 far = near * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
  float lf = edgeLuma(far);
  return (lf < lowest || lf > highest) ? near : far;
}

void main() {
  vec3 c = uAntialias == 1 ? smoothEdges(vUv) : texture(uScene, vUv).rgb;
  if (uPost == 1) {
    c = toDisplay(aces(max(c, vec3(0.0)) * uExposure));
    // The grade works on display values, where it is judged by eye.
    c = uGain * (c + uLift * (1.0 - c));
    c = pow(max(c, vec3(0.0)), 1.0 / max(uGamma, vec3(0.01)));
    c = mix(vec3(luma(c)), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c = clamp(c, 0.0, 1.0);
  } else {
    c = toDisplay(c);
  }
  // The tint recolours but keeps each pixel's brightness, so the picture stays readable.
  vec3 tinted = uTint.rgb * (luma(c) / max(luma(uTint.rgb), 0.001));
  c = mix(c, clamp(tinted, 0.0, 1.0), uTint.a);
  if (uPost == 1) {
    vec2 d = (vUv - 0.5) * vec2(uAspect, 1.0);
    float r = length(d) / length(vec2(uAspect, 1.0) * 0.5);
    c *= 1.0 - uVignette * smoothstep(0.35, 1.0, r);
  }
  fragColor = vec4(c, 1.0);
}
