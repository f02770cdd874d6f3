// Globe with player lights: a textured, lit sphere; each light (xy: place in a north-up map, z: radius)
// glows around its place (seen at the vertices, so no smaller than a mesh step). The array lives here, where GLES2 guarantees 128 vec4 uniforms.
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
    // Texture v runs from the top of the picture; the light places count from the bottom.
    vec2 place = vec2(a_texCoord.x, 1.0 - a_texCoord.y);
    float glow = 1.0 - smoothstep(0.0, 0.02, distance(place, v_lightLocation));
    for (int i = 0; i < 100; ++i) {
        if (i >= u_lightArrayCount) break;
        vec4 light = u_lightArray[i];
        glow += 1.0 - smoothstep(0.0, max(light.z, 0.06), distance(place, light.xy));
    }
    v_glow = min(glow, 1.0);
}
