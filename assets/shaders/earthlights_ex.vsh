// Globe with the ranking lights: a textured sphere lit from the upper left of the viewer.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;

varying mediump vec2 v_texCoord;
varying lowp float v_shade;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    // The mesh is centred on the origin, so the position is also the normal; seen through the same
    // transform, a normal towards the viewer has a negative clip-space z.
    vec3 normal = normalize((u_MVPMatrix * vec4(a_position.xyz, 0.0)).xyz);
    v_shade = 0.35 + 0.65 * max(dot(normal, normalize(vec3(-0.4, 0.5, -0.75))), 0.0);
}
