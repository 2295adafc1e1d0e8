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
// 1 for the built-in box and plane: texture coordinates in world units along
// each face (tiling is then repeats per unit), so a stretched box keeps the
// texture's size instead of stretching it.
uniform float uWorldUv;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;

void main() {
  vec4 world = aWorld * vec4(aPosition, 1.0);
  vWorldPosition = world.xyz;
  // The inverse transpose keeps normals square to surfaces that were stretched.
  vNormal = transpose(inverse(mat3(aWorld))) * aNormal;
  // The faces' u and v run along these object axes (the box's layout):
  // x faces z and y, y faces x and z, z faces x and y.
  vec3 size = vec3(length(aWorld[0].xyz), length(aWorld[1].xyz), length(aWorld[2].xyz));
  vec3 axis = step(vec3(0.5), abs(aNormal));
  vec2 faceSize = mix(vec2(1.0), axis.x * size.zy + axis.y * size.xz + axis.z * size.xy, uWorldUv);
  vUv = aUv * faceSize * uUvTransform.xy + uUvTransform.zw;
  gl_Position = uViewProjection * world;
}
