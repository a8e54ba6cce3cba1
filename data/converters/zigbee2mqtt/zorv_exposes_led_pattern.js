// LED strip pattern (LED edition): the running pattern and its speed.
const zorvPatterns = ['off', 'static', 'blink', 'breathe', 'rainbow', 'running', 'sparkle', 'fire'];

// The expose of the pattern control of one LED strip endpoint.
function zorv_pattern_control(endpointName) {
    return exposes.enum('pattern', ea.ALL, zorvPatterns).withEndpoint(endpointName)
        .withDescription('Effect the LED strip runs');
}
