// LED strip pattern shortcut (LED edition): a button-like choice of stored patterns.
const zorvShortcuts = ['1', '2', '3', '4', '5', '6', '7', '8'];

// The expose of the pattern shortcut of one endpoint.
function zorv_pattern_shortcut(endpointName) {
    return exposes.enum('pattern_shortcut', ea.SET, zorvShortcuts).withEndpoint(endpointName)
        .withDescription('Start a stored pattern');
}
