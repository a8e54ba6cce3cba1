// Display output: a number or a text to show.
tz.zorv_set_display_value = {
    key: ['set_display_value'],
    convertSet: async (entity, key, value, meta) => {
        const number = Number(value);
        if (!Number.isFinite(number)) throw new Error(`'${key}' needs a number, got '${value}'`);
        await zorvTargetEndpoint(entity, key, meta).write('genAnalogInput', {presentValue: number});
        return {state: {[key]: number}};
    },
};

tz.zorv_set_display_text = {
    key: ['set_display_text'],
    convertSet: async (entity, key, value, meta) => {
        // The display keeps one short line; longer texts are cut.
        const text = String(value).substring(0, 32);
        await zorvTargetEndpoint(entity, key, meta).write('genAnalogInput', {description: text});
        return {state: {[key]: text}};
    },
};
