// LED strip pattern shortcut (LED edition): switched on, the output starts the stored pattern
// its analog value names.
const zorvShortcutCount = 8;

// The expose of the pattern shortcut of one endpoint: a switch with the stored pattern number.
function zorv_pattern_shortcut(endpointName) {
    const shortcut = e.switch();
    shortcut.features.push(exposes.numeric('pattern_shortcut', ea.ALL).withValueMin(1).withValueMax(zorvShortcutCount)
        .withDescription('Stored pattern the shortcut starts'));
    return shortcut.withEndpoint(endpointName);
}
