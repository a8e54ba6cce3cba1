// CO2 sensor (SenseAir) calibration: ZERO against fresh air, SPAN against the reference gas.
tz.zorv_senseair_calibration = {
    key: ['calibrate'],
    convertSet: async (entity, key, value, meta) => {
        const commands = {ZERO: 1, SPAN: 2};
        const code = commands[String(value).toUpperCase()];
        if (code === undefined) throw new Error(`'calibrate' is ZERO or SPAN`);
        await zorvTargetEndpoint(entity, key, meta).write('genMultistateValue', {presentValue: code});
        return {state: {[key]: String(value).toUpperCase()}};
    },
};

// The device's set commands reach it even where the device list does not name it.
zorvSnippetToZigbee.push(tz.zorv_senseair_calibration);
