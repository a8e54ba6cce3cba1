// Zigbee2MQTT external converter for a Zorv firmware device, written by Brenn.
// Zigbee2MQTT 2.x: put this file into the folder "external_converters" of the data folder
// (beside configuration.yaml) and restart; every file there is loaded.
// Zigbee2MQTT 1.x: put this file beside configuration.yaml, name it under "external_converters"
// in configuration.yaml and restart.
// Manufacturer code: _manufacturer_id_.
const fzLibrary = require('zigbee-herdsman-converters/converters/fromZigbee');
const tzLibrary = require('zigbee-herdsman-converters/converters/toZigbee');
const exposes = require('zigbee-herdsman-converters/lib/exposes');

// Newer libraries (the one Zigbee2MQTT 2.x ships) have no lib/ota module; their definitions
// ask for updates with "ota: true". The name resolves to that form there, so the OTA line
// below loads with every library version.
(function zorvOtaModule() {
    const name = 'zigbee-herdsman-converters/lib/ota';
    try {
        require.resolve(name);
        return;
    } catch (err) {
        // supplied here
    }
    const Module = require('module');
    const key = require('path').join(__dirname, 'zorv-ota-module.js');
    if (!require.cache[key]) {
        const shim = new Module(key, module);
        shim.filename = key;
        shim.loaded = true;
        shim.exports = {zigbeeOTA: true};
        require.cache[key] = shim;
        const resolve = Module._resolveFilename;
        Module._resolveFilename = function(request, ...rest) {
            return request === name ? key : resolve.call(this, request, ...rest);
        };
    }
})();
_requirements_
const e = exposes.presets;
const ea = exposes.access;

// The library's converters plus the ones of this firmware (zorv_*), in one table each,
// so the definition below names them all the same way.
const fz = {...fzLibrary};
const tz = {...tzLibrary};

// Basic-cluster reports carry nothing to publish; newer libraries dropped their converter for them.
if (!fz.ignore_basic_report) {
    fz.ignore_basic_report = {
        cluster: 'genBasic',
        type: ['attributeReport', 'readAttributeResponse'],
        convert: (model, msg, publish, options, meta) => {},
    };
}

// The endpoint name ("l3") of a message, from the definition's endpoint map.
function zorvEndpointName(model, msg) {
    const map = typeof model.endpoint === 'function' ? model.endpoint(msg.device) : {};
    for (const [name, id] of Object.entries(map || {})) {
        if (id === msg.endpoint.ID && /^l\d+$/.test(name)) return name;
    }
    return 'l' + msg.endpoint.ID;
}

// The property of a value on an endpoint: "name_l3", or the endpoint name itself.
function zorvProperty(name, endpointName) {
    return name === endpointName ? name : name + '_' + endpointName;
}

// The numeric exposes of one endpoint, features included, as the definition declares them.
// A light's brightness comes from its LevelControl cluster, not from the analog value.
function zorvNumericExposes(model, endpointName) {
    const list = [];
    const walk = (x) => {
        if (x.type === 'light') return;
        if (x.type === 'numeric' && (x.endpoint === endpointName || (!x.endpoint && x.name === endpointName))) list.push(x);
        for (const feature of x.features || []) walk(feature);
    };
    (Array.isArray(model.exposes) ? model.exposes : []).forEach(walk);
    return list;
}

// Settings a peripheral keeps in the AnalogValue cluster (genAnalogValue) of its endpoint, not in
// AnalogInput: property -> attribute. The snippets of those peripherals fill it in.
const zorvAnalogValueSettings = {};

// The numeric exposes of one endpoint whose values are AnalogInput present values.
function zorvAnalogInputExposes(model, endpointName) {
    return zorvNumericExposes(model, endpointName).filter((x) => !zorvAnalogValueSettings.hasOwnProperty(x.name));
}

// A library converter whose values belong to one endpoint, publishing each under the endpoint's
// name ("co2_l3") where the library version leaves the name bare: two sensors or lights of one
// kind on a device would otherwise overwrite each other.
function zorvPerEndpoint(converter) {
    return {
        ...converter,
        convert: (model, msg, publish, options, meta) => {
            const result = converter.convert(model, msg, publish, options, meta);
            if (!result || typeof result !== 'object') return result;
            const endpointName = zorvEndpointName(model, msg);
            const named = {};
            for (const [key, value] of Object.entries(result)) {
                named[key.endsWith('_' + endpointName) ? key : zorvProperty(key, endpointName)] = value;
            }
            return named;
        },
    };
}

// The values of a report that the definition exposes on the report's endpoint, each given as
// [property name, attribute, divisor from the attribute's unit to the shown one].
function zorvExposedValues(model, msg, values) {
    const endpointName = zorvEndpointName(model, msg);
    const exposed = zorvNumericExposes(model, endpointName).map((x) => x.name);
    const result = {};
    for (const [name, attribute, divisor] of values) {
        if (typeof msg.data[attribute] !== 'number' || !exposed.includes(name)) continue;
        result[zorvProperty(name, endpointName)] = Math.round(msg.data[attribute] / divisor * 1000) / 1000;
    }
    return result;
}

// The endpoint a set command goes to: the suffix of the property, else the endpoint named by the key.
function zorvTargetEndpoint(entity, key, meta) {
    const name = meta && meta.endpoint_name ? meta.endpoint_name : (/^l\d+$/.test(key) ? key : null);
    if (name && meta && meta.device) {
        const found = meta.device.getEndpoint(Number(name.substring(1)));
        if (found) return found;
    }
    return entity;
}

// The binary expose (or feature) that declares a property: a switch's state is "ON"/"OFF", a
// schedule's output state true/false.
function zorvBinaryExpose(model, property) {
    let found;
    const walk = (x) => {
        if (found) return;
        if (x.type === 'binary' && x.property === property) found = x;
        for (const feature of x.features || []) walk(feature);
    };
    (Array.isArray(model.exposes) ? model.exposes : []).forEach(walk);
    return found;
}

// Binary values of the firmware's GPIO inputs and on/off outputs (genOnOff).
fz.zorv_on_off = {
    cluster: 'genOnOff',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (!msg.data.hasOwnProperty('onOff')) return;
        const endpointName = zorvEndpointName(model, msg);
        const binary = model.meta && model.meta.binaryEndpoints ? model.meta.binaryEndpoints[endpointName] : undefined;
        const on = msg.data.onOff === 1;
        if (binary) {
            // A closed contact keeps the input on.
            return {[zorvProperty(binary, endpointName)]: on};
        }
        const property = zorvProperty('state', endpointName);
        const expose = zorvBinaryExpose(model, property);
        return {[property]: expose ? (on ? expose.value_on : expose.value_off) : (on ? 'ON' : 'OFF')};
    },
};

// The device reports some values in a smaller unit than the one Zigbee2MQTT shows: energy
// in Wh (shown in kWh), pressure in Pa (shown in hPa). The divisor from the device's unit to
// the one an expose shows.
const zorvShownUnitDivisors = {kWh: 1000, hPa: 100};
function zorvShownUnitDivisor(expose) {
    return (expose && zorvShownUnitDivisors[expose.unit]) || 1;
}

// Analog values (genAnalogInput present value, single precision, on the value's endpoint).
// The firmware names the value in the description attribute when an endpoint carries more
// than one. An endpoint without a numeric expose (the level of a light) publishes nothing.
fz.zorv_switch_analog_input = {
    cluster: 'genAnalogInput',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (!msg.data.hasOwnProperty('presentValue')) return;
        const endpointName = zorvEndpointName(model, msg);
        const candidates = zorvAnalogInputExposes(model, endpointName);
        const described = typeof msg.data.description === 'string' && msg.data.description.length > 0 ?
            msg.data.description.split(/[\s,]/)[0] : null;
        // The value the description names; else the endpoint's own value, named after the endpoint
        // (its set commands write this present value; its other numbers, a current say, may come
        // from other clusters); else its first value when the description is empty or the
        // endpoint has only one (the hosts name a single value differently).
        const own = candidates.find((x) => x.name === endpointName);
        const expose = candidates.find((x) => x.name === described) || own ||
            (!described || candidates.length === 1 ? candidates[0] : undefined);
        const name = expose ? expose.name : described;
        if (!name) return;
        const value = Math.round(msg.data.presentValue / zorvShownUnitDivisor(expose) * 1000) / 1000;
        return {[zorvProperty(name, endpointName)]: value};
    },
};

// Button clicks (genMultistateInput present value).
fz.zorv_multistate_action = {
    cluster: 'genMultistateInput',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (!msg.data.hasOwnProperty('presentValue')) return;
        const actions = {0: 'release', 1: 'single', 2: 'double', 3: 'triple', 4: 'hold'};
        const action = actions[msg.data.presentValue];
        if (action === undefined) return;
        return {action: action, action_endpoint: zorvEndpointName(model, msg)};
    },
};

// UART data in and out (genMultistateValue description text).
fz.zorv_switch_uart = {
    cluster: 'genMultistateValue',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (msg.data.hasOwnProperty('description')) return {action: String(msg.data.description)};
        if (msg.data.hasOwnProperty('presentValue')) return {action: String(msg.data.presentValue)};
    },
};

tz.zorv_switch_uart = {
    key: ['action'],
    convertSet: async (entity, key, value, meta) => {
        const endpoint = meta && meta.device ? meta.device.endpoints.find((x) =>
            x.supportsInputCluster('genMultistateValue')) || entity : entity;
        await endpoint.write('genMultistateValue', {description: String(value)});
        return {state: {action: String(value)}};
    },
};

// Property names the analog values of this firmware can have.
const zorvAnalogKeys = ['value', 'temperature', 'humidity', 'pressure', 'current', 'voltage', 'power', 'energy',
    'frequency', 'power_factor', 'illuminance', 'distance', 'weight', 'interval', 'quality', 'airquality',
    'errorcode', 'counter', 'rf_level', 'deviceruntime',
    'val', 'val1', 'val2', 'val3', 'val4', 'val5', 'pattern', 'pattern_shortcut', 'l1', 'l2', 'l3', 'l4', 'l5', 'l6', 'l7', 'l8', 'l9', 'l10',
    'l11', 'l12', 'l13', 'l14', 'l15', 'l16'];

tz.zorv_switch_analog_input = {
    key: zorvAnalogKeys,
    convertSet: async (entity, key, value, meta) => {
        const number = Number(value);
        if (!Number.isFinite(number)) throw new Error(`'${key}' needs a number, got '${value}'`);
        // The device takes the value in its own unit (Wh for a value shown in kWh).
        const endpointName = meta && meta.endpoint_name ? meta.endpoint_name : key;
        const expose = meta && meta.mapped ?
            zorvAnalogInputExposes(meta.mapped, endpointName).find((x) => x.name === key) : null;
        const presentValue = number * zorvShownUnitDivisor(expose);
        await zorvTargetEndpoint(entity, key, meta).write('genAnalogInput', {presentValue});
        return {state: {[key]: number}};
    },
    convertGet: async (entity, key, meta) => {
        await zorvTargetEndpoint(entity, key, meta).read('genAnalogInput', ['presentValue']);
    },
};

// Brightness of a level output or light, 0..254, with an optional transition in seconds.
tz.zorv_switch_light_brightness = {
    key: ['brightness', 'brightness_percent'],
    convertSet: async (entity, key, value, meta) => {
        let level = Number(value);
        if (key === 'brightness_percent') level = Math.round(level * 2.54);
        level = Math.max(0, Math.min(254, Math.round(level)));
        const transition = meta && meta.message && meta.message.transition !== undefined ?
            Math.round(Number(meta.message.transition) * 10) : 0;
        await entity.command('genLevelCtrl', 'moveToLevelWithOnOff', {level, transtime: transition}, {});
        return {state: {brightness: level, state: level > 0 ? 'ON' : 'OFF'}};
    },
    convertGet: async (entity, key, meta) => {
        await entity.read('genLevelCtrl', ['currentLevel']);
    },
};

// Switches an output on for a number of seconds, then off again.
tz.zorv_switch_trigger = {
    key: ['trigger'],
    convertSet: async (entity, key, value, meta) => {
        const seconds = Number(value);
        if (!Number.isFinite(seconds) || seconds <= 0) throw new Error(`'trigger' needs a positive number of seconds`);
        await entity.command('genOnOff', 'onWithTimedOff',
            {ctrlbits: 0, ontime: Math.min(65534, Math.round(seconds * 10)), offwaittime: 0}, {});
        return {state: {state: 'ON'}};
    },
};

// Display output: a number or a text to show. Defined here, not in the display snippet,
// because LED-edition devices name them without that snippet.
// The LED count of an LED-edition strip is set the same way, under the endpoint's name.
tz.zorv_set_display_value = {
    key: ['set_display_value', ...Array.from({length: 16}, (x, i) => 'l' + (i + 1))],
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

// Electricity values (haElectricalMeasurement). The device reports them as raw numbers in
// fixed units and offers no multiplier or divisor attributes, from which the library's
// converter would scale them: volts in 0.01 V, amperes in 0.001 A, DC power in 0.1 W,
// AC power in watts; frequency and power factor as they are.
const zorvElectricalValues = [
    ['voltage', 'dcVoltage', 100], ['current', 'dcCurrent', 1000], ['power', 'dcPower', 10],
    ['voltage', 'rmsVoltage', 100], ['current', 'rmsCurrent', 1000], ['power', 'activePower', 1],
    ['frequency', 'acFrequency', 1], ['power_factor', 'powerFactor', 1],
];

fz.electrical_measurement = {
    cluster: 'haElectricalMeasurement',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => zorvExposedValues(model, msg, zorvElectricalValues),
};

// Energy (seMetering current summation delivered), which the device counts in Wh and the
// expose shows in kWh. The summation is a 48-bit number: a plain number, or [high, low] words
// where the library hands it out that way.
fz.metering = {
    cluster: 'seMetering',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        const raw = msg.data.currentSummDelivered;
        const wh = Array.isArray(raw) ? Number(raw[0]) * 4294967296 + Number(raw[1]) : Number(raw);
        if (raw === undefined || !Number.isFinite(wh)) return;
        const endpointName = zorvEndpointName(model, msg);
        if (!zorvNumericExposes(model, endpointName).some((x) => x.name === 'energy')) return;
        return {[zorvProperty('energy', endpointName)]: Math.round(wh) / 1000};
    },
};

// CO2 concentration (msCO2): a fraction (ppm / 1000000) in single precision. The library's
// converter cuts the ppm off, so 415 ppm, which arrives as 414.99998, would show as 414.
fz.co2 = {
    cluster: 'msCO2',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        if (typeof msg.data.measuredValue !== 'number') return;
        const ppm = Math.round(msg.data.measuredValue * 1000000 * 100) / 100;
        return {[zorvProperty('co2', zorvEndpointName(model, msg))]: ppm};
    },
};

// CO concentration (msCOConcentration), which the library has no converter for.
if (!fz.co) {
    fz.co = {
        cluster: 'msCOConcentration',
        type: ['attributeReport', 'readAttributeResponse'],
        convert: (model, msg, publish, options, meta) => {
            if (!msg.data.hasOwnProperty('measuredValue')) return;
            return {co: Math.round(msg.data.measuredValue * 1000000 * 100) / 100};
        },
    };
}

// Library converters of per-endpoint values that not every library version names by endpoint.
for (const name of ['co', 'pm25', 'color_colortemp']) {
    if (fz[name]) fz[name] = zorvPerEndpoint(fz[name]);
}

// A setting the device keeps in AnalogValue, reported back after it is set.
fz.zorv_analog_value = {
    cluster: 'genAnalogValue',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => zorvExposedValues(model, msg,
        Object.entries(zorvAnalogValueSettings).map(([name, attribute]) => [name, attribute, 1])),
};

// Cron-like schedules of a schedule output (genBinaryValue): the schedule text, its error
// code, the out-of-service flag and the present state.
fz.zorv_schedule = {
    cluster: 'genBinaryValue',
    type: ['attributeReport', 'readAttributeResponse'],
    convert: (model, msg, publish, options, meta) => {
        const endpointName = zorvEndpointName(model, msg);
        const result = {};
        if (msg.data.hasOwnProperty('description')) result[zorvProperty('schedule', endpointName)] = msg.data.description;
        if (msg.data.hasOwnProperty('statusFlags')) result[zorvProperty('error', endpointName)] = String(msg.data.statusFlags);
        if (msg.data.hasOwnProperty('outOfService')) {
            result[zorvProperty('outOfService', endpointName)] = msg.data.outOfService === 1;
        }
        if (msg.data.hasOwnProperty('presentValue')) result[zorvProperty('state', endpointName)] = msg.data.presentValue === 1;
        return result;
    },
};

tz.zorv_schedule1 = {
    key: ['schedule'],
    convertSet: async (entity, key, value, meta) => {
        const text = String(value).trim();
        if (text.split(/\s+/).length !== 6) throw new Error(`A schedule has six fields, like '0 */2 * * * *'`);
        await entity.write('genBinaryValue', {description: text});
        return {state: {schedule: text}};
    },
    convertGet: async (entity, key, meta) => {
        await entity.read('genBinaryValue', ['description']);
    },
};

tz.zorv_schedule2 = {
    key: ['on_time'],
    convertSet: async (entity, key, value, meta) => {
        const seconds = Number(value);
        if (!Number.isFinite(seconds) || seconds < 0) throw new Error(`'on_time' needs a number of seconds`);
        await entity.write('genOnOff', {onTime: Math.min(65534, Math.round(seconds * 10))});
        return {state: {on_time: seconds}};
    },
    convertGet: async (entity, key, meta) => {
        await entity.read('genOnOff', ['onTime']);
    },
};

// Converters a snippet needs in the toZigbee and fromZigbee lists whatever the device lists;
// snippets add them here.
const zorvSnippetToZigbee = [];
const zorvSnippetFromZigbee = [];

_converters_

const definition = {
    zigbeeModel: ['_model_'],
    model: '_model_',
    vendor: '_manufacturer_',
    description: '_description_',
    fromZigbee: [_fromZigbee_],
    toZigbee: [_toZigbee_],
    exposes: [
      _exposes_
    ],
    meta: {multiEndpoint: true, _meta_},
    endpoint: (device) => {
        return {_endpoint_};
    },
    _extra_
};

for (const converter of zorvSnippetToZigbee) {
    if (!definition.toZigbee.includes(converter)) definition.toZigbee.push(converter);
}
for (const converter of zorvSnippetFromZigbee) {
    if (!definition.fromZigbee.includes(converter)) definition.fromZigbee.push(converter);
}

// Zigbee2MQTT hands a set command to the first converter whose key names the property. The
// general ones go last, so that a property a particular converter serves reaches that one: a
// schedule's on_time, not the library's on/off with its on_time; settings the device keeps in
// AnalogValue, not the analog input value.
const zorvGeneralToZigbee = [tz.on_off, tz.zorv_switch_analog_input];
definition.toZigbee.sort((a, b) => Number(zorvGeneralToZigbee.includes(a)) - Number(zorvGeneralToZigbee.includes(b)));

module.exports = definition;
