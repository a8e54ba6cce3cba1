// CO2 sensor (SCD40/41): commands and the ambient values it compensates with, kept in the
// endpoint's AnalogValue cluster: the ambient pressure in its present value, the temperature
// offset in its resolution.
zorvAnalogValueSettings.set_pressure = 'presentValue';
zorvAnalogValueSettings.set_temp_offset = 'resolution';

tz.zorv_scd40_command = {
    key: ['command'],
    convertSet: async (entity, key, value, meta) => {
        const commands = {'RESET': 1, 'REINIT': 2, 'SELF-TEST': 3};
        const code = commands[String(value).toUpperCase()];
        if (code === undefined) throw new Error(`'command' is one of ${Object.keys(commands).join(', ')}`);
        await zorvTargetEndpoint(entity, key, meta).write('genMultistateValue', {presentValue: code});
        return {state: {[key]: String(value).toUpperCase()}};
    },
};

tz.zorv_scd40_set_env_value = {
    key: ['set_pressure', 'set_temp_offset'],
    convertSet: async (entity, key, value, meta) => {
        const number = Number(value);
        if (!Number.isFinite(number)) throw new Error(`'${key}' needs a number, got '${value}'`);
        const attribute = key === 'set_pressure' ? 'presentValue' : 'resolution';
        await zorvTargetEndpoint(entity, key, meta).write('genAnalogValue', {[attribute]: number});
        return {state: {[key]: number}};
    },
};

// The device reports its ambient values back; the device's own list may lack the converter.
zorvSnippetFromZigbee.push(fz.zorv_analog_value);
