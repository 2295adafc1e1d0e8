// The sky: a gradient from the horizon up to the zenith and down to the
// ground colour, with a glow round the sun. Linear light, like the scene.

in vec2 vUv;

uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform int uSun;
uniform vec3 uToLight;
uniform vec3 uSunColor;

out vec4 fragColor;

void main() {
  vec4 far = uInverseViewProjection * vec4(vUv * 2.0 - 1.0, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(dir.y, 0.6)) : mix(uHorizon, uGround, pow(-dir.y, 0.35));
  if (uSun == 1) {
    float s = max(dot(dir, uToLight), 0.0);
    c += uSunColor * (pow(s, 900.0) * 6.0 + pow(s, 16.0) * 0.2);
  }
  fragColor = vec4(c, 1.0);
}
