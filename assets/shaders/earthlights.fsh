// Globe with player lights: the earth shaded, the lights' glow in the star texture's colour, blinking.
precision mediump float;

uniform sampler2D u_texture;
uniform sampler2D u_lightTexture;
uniform float u_blinkAlpha;

varying mediump vec2 v_texCoord;
varying lowp float v_shade;
varying lowp float v_glow;

void main() {
    vec4 earth = texture2D(u_texture, v_texCoord);
    vec4 star = texture2D(u_lightTexture, vec2(0.5, 0.5));
    gl_FragColor = vec4(earth.rgb * v_shade + star.rgb * v_glow * u_blinkAlpha, 1.0);
}
