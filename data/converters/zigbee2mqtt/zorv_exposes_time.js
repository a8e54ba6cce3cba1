// Real-time clock (genTime): the device's time as text, and setting it from the host.
// Zigbee time counts seconds from 2000-01-01 00:00 UTC.
const zorvZigbeeEpoch = Date.UTC(2000, 0, 1) / 1000;

fz.zorv_time = {
    cluster: 'genTime',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        const seconds = msg.data.hasOwnProperty('localTime') ? msg.data.localTime : msg.data.time;
        if (typeof seconds !== 'number') return;
        const text = new Date((seconds + zorvZigbeeEpoch) * 1000).toISOString().replace('T', ' ').substring(0, 19);
        return {[zorvProperty('timeText', zorvEndpointName(model, msg))]: text};
    },
};

// Also called by configure with the endpoint alone.
tz.zorv_time_sync = {
    key: ['timeSync'],
    convertSet: async (entity, key, value, meta) => {
        const now = Math.round(Date.now() / 1000);
        const offset = -new Date().getTimezoneOffset() * 60;
        await entity.write('genTime', {time: now - zorvZigbeeEpoch, timeZone: offset, localTime: now - zorvZigbeeEpoch + offset});
        return {state: {}};
    },
};

// The device's set commands reach it even where the device list does not name it.
zorvSnippetToZigbee.push(tz.zorv_time_sync);
