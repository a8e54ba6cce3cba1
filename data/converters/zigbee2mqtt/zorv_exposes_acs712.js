// Current sensor (ACS712): writing 0 to the raw value starts the zero calibration.
tz.zorv_acs712_command = {
    key: ['zero_calibration'],
    convertSet: async (entity, key, value, meta) => {
        await zorvTargetEndpoint(entity, key, meta).write('genAnalogInput', {presentValue: 0});
        return {state: {}};
    },
};
