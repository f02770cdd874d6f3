// Globe with the ranking lights: the earth shaded, the light texture added, blinking.
precision mediump float;

uniform sampler2D u_texture;
uniform sampler2D u_lightTexture;
uniform float u_blinkAlpha;

varying mediump vec2 v_texCoord;
varying lowp float v_shade;

void main() {
    vec4 earth = texture2D(u_texture, v_texCoord);
    vec4 light = texture2D(u_lightTexture, v_texCoord);
    gl_FragColor = vec4(earth.rgb * v_shade + light.rgb * light.a * u_blinkAlpha, 1.0);
}
