// Switch configuration of a button input (genOnOffSwitchCfg): how the input acts and
// what a click sends to bound devices.
const zorvSwitchTypes = ['toggle', 'momentary', 'multifunction'];
const zorvSwitchActions = ['on', 'off', 'toggle'];

fz.zorv_on_off_config = {
    cluster: 'genOnOffSwitchCfg',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        const endpointName = zorvEndpointName(model, msg);
        const result = {};
        if (msg.data.hasOwnProperty('switchType')) {
            result[zorvProperty('switch_type', endpointName)] = zorvSwitchTypes[msg.data.switchType];
        }
        if (msg.data.hasOwnProperty('switchActions')) {
            result[zorvProperty('switch_actions', endpointName)] = zorvSwitchActions[msg.data.switchActions];
        }
        return result;
    },
};

tz.zorv_on_off_config = {
    key: ['switch_type', 'switch_actions'],
    convertSet: async (entity, key, value, meta) => {
        const list = key === 'switch_type' ? zorvSwitchTypes : zorvSwitchActions;
        const index = list.indexOf(String(value));
        if (index < 0) throw new Error(`'${key}' is one of ${list.join(', ')}`);
        await entity.write('genOnOffSwitchCfg', {[key === 'switch_type' ? 'switchType' : 'switchActions']: index});
        return {state: {[key]: value}};
    },
    convertGet: async (entity, key, meta) => {
        await entity.read('genOnOffSwitchCfg', [key === 'switch_type' ? 'switchType' : 'switchActions']);
    },
};

// The exposes of one input's switch configuration; spread into the exposes list.
function zorv_on_off_config_exposes(endpointName) {
    return [
        exposes.enum('switch_type', ea.ALL, zorvSwitchTypes).withEndpoint(endpointName)
            .withDescription('How the input acts: toggle switch, momentary button or multi-click button'),
        exposes.enum('switch_actions', ea.ALL, zorvSwitchActions).withEndpoint(endpointName)
            .withDescription('What a click sends to bound devices'),
    ];
}
