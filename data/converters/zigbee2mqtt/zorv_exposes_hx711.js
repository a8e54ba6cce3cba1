// Weight sensor (HX711): the scale factor that turns raw counts into grams, kept in the
// endpoint's AnalogValue present value.
zorvAnalogValueSettings.scale_factor = 'presentValue';

tz.zorv_hx711_scale_factor = {
    key: ['scale_factor'],
    convertSet: async (entity, key, value, meta) => {
        const number = Number(value);
        if (!Number.isFinite(number) || number === 0) throw new Error(`'scale_factor' needs a non-zero number`);
        await zorvTargetEndpoint(entity, key, meta).write('genAnalogValue', {presentValue: number});
        return {state: {[key]: number}};
    },
};

// The device reports the scale factor back; the device's own list may lack the converter.
zorvSnippetFromZigbee.push(fz.zorv_analog_value);
