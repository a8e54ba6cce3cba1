// LED strip pattern (LED edition): the pattern output is switched on and off, and its
// analog value picks the effect the strip runs.
const zorvPatterns = ['off', 'static', 'blink', 'breathe', 'rainbow', 'running', 'sparkle', 'fire'];

// The expose of the pattern control of one LED strip endpoint: a switch with the effect number.
function zorv_pattern_control(endpointName) {
    const control = e.switch();
    control.features.push(exposes.numeric('pattern', ea.ALL).withValueMin(0).withValueMax(zorvPatterns.length - 1)
        .withDescription('Effect the LED strip runs: ' + zorvPatterns.map((name, i) => `${i} ${name}`).join(', ')));
    return control.withEndpoint(endpointName);
}
