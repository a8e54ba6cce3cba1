// Illuminance (msIlluminanceMeasurement): the measured value is 10000 * log10(lux) + 1.
fz.zorv_illuminance = {
    cluster: 'msIlluminanceMeasurement',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (!msg.data.hasOwnProperty('measuredValue')) return;
        const raw = msg.data.measuredValue;
        const lux = raw > 0 ? Math.pow(10, (raw - 1) / 10000) : 0;
        return {[zorvProperty('illuminance', zorvEndpointName(model, msg))]: Math.round(lux * 10) / 10};
    },
};
