// Globe with player lights: a textured, lit sphere; each light (xy: texture place, z: radius) glows
// around its place on the map.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;

uniform mat4 u_MVPMatrix;
uniform vec2 v_lightLocation;
uniform vec4 u_lightArray[100];
uniform int u_lightArrayCount;

varying mediump vec2 v_texCoord;
varying lowp float v_shade;
varying lowp float v_glow;

void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
    vec3 normal = normalize((u_MVPMatrix * vec4(a_position.xyz, 0.0)).xyz);
    v_shade = 0.35 + 0.65 * max(dot(normal, normalize(vec3(-0.4, 0.5, -0.75))), 0.0);
    float glow = 1.0 - smoothstep(0.0, 0.02, distance(a_texCoord, v_lightLocation));
    for (int i = 0; i < 100; ++i) {
        if (i >= u_lightArrayCount) break;
        vec4 light = u_lightArray[i];
        glow += 1.0 - smoothstep(0.0, max(light.z, 0.005), distance(a_texCoord, light.xy));
    }
    v_glow = min(glow, 1.0);
}
