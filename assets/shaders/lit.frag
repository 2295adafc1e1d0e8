// One directional light with a shadow map and a highlight, a sky-to-ground
// ambient, the material's own glow, which follows the texture (lava glows in
// its cracks), and distance fog that blends far surfaces into the horizon.
// Everything here is linear light; the post pass maps it to the screen.

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;

uniform vec4 uColor;
uniform vec3 uEmissive;
// x: highlight strength 0…1, y: shininess.
uniform vec2 uSpecular;
uniform sampler2D uTexture;

uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;

uniform int uFog;
uniform vec3 uFogColor;
// x: where the fog begins, y: where it hides everything, metres from the eye.
uniform vec2 uFogRange;

uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
// World size of one shadow-map texel.
uniform float uShadowTexel;

out vec4 fragColor;

float lightReaching(vec3 n) {
  if (uShadows == 0) return 1.0;
  // Looking the depth up a little out along the normal keeps a surface from
  // shadowing itself (acne) without detaching shadows from their casters.
  vec3 p = vWorldPosition + n * (uShadowTexel * 1.5);
  vec4 s = uShadowMatrix * vec4(p, 1.0);
  vec3 c = s.xyz / s.w * 0.5 + 0.5;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  return texture(uShadowMap, vec3(c.xy, c.z - 0.0005));
}

void main() {
  vec4 texel = texture(uTexture, vUv);
  vec4 base = uColor * texel;
  vec3 n = normalize(vNormal);
  float facing = max(dot(n, uToLight), 0.0);
  float lit = facing > 0.0 ? lightReaching(n) : 0.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = uCameraPosition - vWorldPosition;
  float distance = length(toEye);
  vec3 c = base.rgb * (ambient + uLightColor * (facing * lit)) + uEmissive * texel.rgb;
  if (facing > 0.0 && uSpecular.x > 0.0) {
    // Blinn's half-way highlight, scaled so tight ones are not dimmer.
    vec3 h = normalize(uToLight + toEye / max(distance, 1e-4));
    float s = pow(max(dot(n, h), 0.0), uSpecular.y) * (uSpecular.y + 8.0) / 25.0;
    c += uLightColor * (uSpecular.x * s * facing * lit);
  }
  if (uFog == 1) {
    float f = clamp((distance - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    c = mix(c, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  fragColor = vec4(c, base.a);
}
