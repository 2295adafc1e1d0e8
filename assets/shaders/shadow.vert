// Depth from the light's point of view, one instance per draw item.

layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aWorld;

uniform mat4 uViewProjection;

void main() {
  gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0));
}
