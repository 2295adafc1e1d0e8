// Lit surfaces. Each instance brings its world matrix; the material's
// texture tiling and offset ("_MainTex") move the texture coordinates.
// The renderer puts the #version line (330 core or 300 es) in front.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aWorld;

uniform mat4 uViewProjection;
// xy: tiling, zw: offset.
uniform vec4 uUvTransform;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;

void main() {
  vec4 world = aWorld * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  // The inverse transpose keeps normals square to surfaces that were stretched.
  vNormal = transpose(inverse(mat3(aWorld))) * aNormal;
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
