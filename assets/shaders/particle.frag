// A particle is a round spot whose edge fades out.

in vec2 vCorner;
in vec4 vColor;

out vec4 fragColor;

void main() {
  float edge = 1.0 - smoothstep(0.5, 1.0, length(vCorner));
  if (edge <= 0.0) discard;
  fragColor = vec4(vColor.rgb, vColor.a * edge);
}
