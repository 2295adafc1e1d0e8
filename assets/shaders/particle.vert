// Particles: one camera-facing square per instance, made from the vertex
// number alone (a strip of four), with the particle's centre, width and
// colour from the instance buffer.

layout(location = 0) in vec4 aCentreSize;
layout(location = 1) in vec4 aColor;

uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec2 vCorner;
out vec4 vColor;

// Particle colours are picked in sRGB; the scene is lit in linear light.
vec3 toLinear(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

void main() {
  vCorner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vColor = vec4(toLinear(clamp(aColor.rgb, 0.0, 1.0)), clamp(aColor.a, 0.0, 1.0));
  vec3 offset = (uCameraRight * vCorner.x + uCameraUp * vCorner.y) * (0.5 * aCentreSize.w);
  gl_Position = uViewProjection * vec4(aCentreSize.xyz + offset, 1.0);
}
