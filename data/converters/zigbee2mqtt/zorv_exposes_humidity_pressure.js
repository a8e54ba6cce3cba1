// Relative humidity (msRelativeHumidity, 0.01 %) and pressure (msPressureMeasurement, hPa,
// or the scaled value when the sensor reports one).
fz.zorv_humidity = {
    cluster: 'msRelativeHumidity',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (!msg.data.hasOwnProperty('measuredValue')) return;
        const humidity = Math.round(msg.data.measuredValue) / 100;
        if (humidity < 0 || humidity > 100) return;
        return {[zorvProperty('humidity', zorvEndpointName(model, msg))]: humidity};
    },
};

fz.zorv_pressure = {
    cluster: 'msPressureMeasurement',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        let pressure = null;
        if (msg.data.hasOwnProperty('scaledValue')) {
            const scale = msg.endpoint.getClusterAttributeValue('msPressureMeasurement', 'scale');
            pressure = msg.data.scaledValue * Math.pow(10, typeof scale === 'number' ? scale : -1) / 100;
        } else if (msg.data.hasOwnProperty('measuredValue')) {
            pressure = msg.data.measuredValue;
        }
        if (pressure === null) return;
        return {[zorvProperty('pressure', zorvEndpointName(model, msg))]: Math.round(pressure * 100) / 100};
    },
};
