// Loads every Zigbee2MQTT converter of a host-check folder into zigbee-herdsman-converters
// and checks it the way Zigbee2MQTT uses it.
//
//   node check.js <folder with cases.json>
//
// For each case: every converter (fz.*, tz.*), preset (e.*, exposes.*) and helper function
// the converter refers to exists; the converter loads; each fromZigbee and toZigbee entry has
// the shape the library calls; the definition registers and findByDevice finds it for a
// device with its model ID; its exposes are well formed, sit on mapped endpoints, do not
// repeat a property and include the properties the case expects; configure runs against a
// recording fake device. The reports a case lists are fed to the definition's fromZigbee
// converters as Zigbee2MQTT does, and the published values and units are checked; its set
// commands go through toZigbee convertSet to a recording device, and the write or command
// sent is checked. Every failure names the case, and the property and value that went wrong.
//
// Runs with zigbee-herdsman-converters 15.x (Zigbee2MQTT 1.x) and 26.x (Zigbee2MQTT 2.x):
// the few names that differ between them are looked up both ways.
'use strict';

const fs = require('fs');
const path = require('path');
// The library comes from NODE_PATH, as for the converters the check loads, not from the
// node_modules beside this file: the check runs once per library version.
const searchPaths = (process.env.NODE_PATH || '').split(path.delimiter).filter((x) => x.length > 0);
function library(name) {
    return require(require.resolve(name, searchPaths.length ? {paths: searchPaths} : undefined));
}
const zhc = library('zigbee-herdsman-converters');
const exposesLib = library('zigbee-herdsman-converters/lib/exposes');

const libraryFz = zhc.fromZigbeeConverters || zhc.fromZigbee;
const libraryTz = zhc.toZigbeeConverters || zhc.toZigbee;
// 15.x registers external definitions with addDeviceDefinition; 26.x with addExternalDefinition.
const register = zhc.addDeviceDefinition || zhc.addDefinition || zhc.addExternalDefinition;

// The text between "<label>: [" and its closing bracket, split into trimmed entries.
function listEntries(text, label) {
    const start = text.indexOf(label + ': [');
    if (start < 0) return null;
    let depth = 0;
    let i = start + label.length + 2;
    const open = i;
    for (; i < text.length; i++) {
        if (text[i] === '[' || text[i] === '(' || text[i] === '{') depth++;
        else if (text[i] === ']' || text[i] === ')' || text[i] === '}') {
            depth--;
            if (depth === 0) break;
        }
    }
    return text.substring(open + 1, i).split(',').map((s) => s.trim()).filter((s) => s.length > 0);
}

// Names the text refers to that nothing defines.
function missingNames(text) {
    const missing = new Set();
    const defined = (table, name) => Object.prototype.hasOwnProperty.call(table, name) ||
        new RegExp(`\\b${table === libraryFz ? 'fz' : 'tz'}\\.${name}\\s*=[^=]`).test(text);
    for (const m of text.matchAll(/\bfz\.(\w+)/g)) {
        if (!defined(libraryFz, m[1])) missing.add('fz.' + m[1]);
    }
    for (const m of text.matchAll(/\btz\.(\w+)/g)) {
        if (!defined(libraryTz, m[1])) missing.add('tz.' + m[1]);
    }
    for (const m of text.matchAll(/(?<![\w.])e\.(\w+)\(/g)) {
        if (typeof exposesLib.presets[m[1]] !== 'function') missing.add('e.' + m[1]);
    }
    for (const m of text.matchAll(/(?<![\w.])exposes\.(\w+)\(/g)) {
        if (typeof exposesLib[m[1]] !== 'function') missing.add('exposes.' + m[1]);
    }
    // Helper calls, also spread ones (...zorv_x(...)), but not methods (obj.zorv_x(...)).
    for (const m of text.matchAll(/(?<!\w)(?<![^.]\.)(zorv_\w+)\(/g)) {
        if (!new RegExp(`function\\s+${m[1]}\\s*\\(`).test(text)) missing.add(m[1]);
    }
    return [...missing];
}

// Every property an expose offers, its features included, each with the expose or feature that offers it.
function properties(expose) {
    const list = expose.property ? [[expose.property, expose]] : [];
    // A composite is set and published as one property; its features are fields of that value.
    if (expose.type === 'composite') return list;
    for (const feature of expose.features || []) list.push(...properties(feature));
    return list;
}

// An identity text as zigbee-herdsman reads it from the device: the record keeps single-byte
// characters (Latin-1, "?" for any other), which the library decodes as UTF-8.
function reportedText(typed) {
    return Buffer.from(typed.replace(/[^\x00-\xff]/gu, '?'), 'latin1').toString('utf8');
}

// A device as zigbee-herdsman presents it, recording what configure asks of it.
function fakeDevice(modelID, endpointIds) {
    const calls = [];
    const endpoints = [...new Set([1, ...endpointIds])].map((ID) => {
        const record = (what) => async (...args) => {
            calls.push({endpoint: ID, what, args});
            return {};
        };
        return {
            ID,
            read: record('read'),
            write: record('write'),
            bind: record('bind'),
            command: record('command'),
            configureReporting: record('configureReporting'),
            saveClusterAttributeKeyValue: (cluster, values) => calls.push({endpoint: ID, what: 'save', cluster, values}),
            supportsInputCluster: () => true,
            supportsOutputCluster: () => true,
            getClusterAttributeValue: () => undefined,
        };
    });
    const device = {
        modelID,
        manufacturerName: 'Custom devices (DiY)',
        type: 'Router',
        endpoints,
        getEndpoint: (id) => endpoints.find((x) => x.ID === id),
        save: () => {},
    };
    return {device, calls};
}

// A report of each cluster the firmware's own converters read.
const SAMPLE_DATA = {
    genBasic: {zclVersion: 3},
    genOnOff: {onOff: 1},
    genAnalogInput: {presentValue: 21.5},
    genMultistateInput: {presentValue: 2},
    genMultistateValue: {description: 'hello'},
    genOnOffSwitchCfg: {switchType: 1, switchActions: 2},
    genBinaryValue: {description: '0 */2 * * * *', presentValue: 1, outOfService: 0, statusFlags: 0},
    genTime: {time: 100000, localTime: 103600},
    msRelativeHumidity: {measuredValue: 4550},
    msPressureMeasurement: {measuredValue: 1013},
    msIlluminanceMeasurement: {measuredValue: 30001},
    msCOConcentration: {measuredValue: 0.000005},
    haElectricalMeasurement: {rmsVoltage: 23012, rmsCurrent: 1500, dcVoltage: 330},
    seMetering: {currentSummDelivered: 12345},
    msCO2: {measuredValue: 0.0005},
    genAnalogValue: {presentValue: 420.5, resolution: 2.5},
};

// The property without its endpoint suffix, as Zigbee2MQTT hands it to a toZigbee converter.
function baseProperty(property, item) {
    return item.endpoint ? property.replace(new RegExp(`_${item.endpoint}$`), '') : property;
}

// The converters of the templates (not the library's) work with the definition: each one
// publishes, on some endpoint of the map, only properties the definition exposes.
// `templates` says by position which fromZigbee entries the file itself defines (26.x hands
// out wrapped copies of the definition's converters, so they are told apart by name).
function checkConverters(definition, device, endpointMap, exposed, templates) {
    const errors = [];
    const names = Object.entries(endpointMap).filter(([name]) => /^l\d+$/.test(name));
    for (const [index, converter] of definition.fromZigbee.entries()) {
        if (!templates[index]) continue;
        const data = SAMPLE_DATA[converter.cluster];
        if (!data) {
            errors.push(`no sample report for cluster ${converter.cluster} of a template converter`);
            continue;
        }
        let fits = false;
        const published = new Set();
        for (const [, id] of names) {
            const msg = {data, endpoint: device.getEndpoint(id), device, type: 'attributeReport',
                cluster: converter.cluster, linkquality: 100, meta: {}};
            let result;
            try {
                result = converter.convert(definition, msg, () => {}, {}, {state: {}, device, logger: console});
            } catch (err) {
                errors.push(`converter of ${converter.cluster} fails on endpoint ${id}: ${err.message}`);
                break;
            }
            const keys = Object.keys(result || {}).filter((k) => !/^action_/.test(k));
            keys.forEach((k) => published.add(k));
            if (keys.length > 0 && keys.every((k) => exposed.has(k))) fits = true;
        }
        if (!fits && published.size > 0) {
            errors.push(`converter of ${converter.cluster} publishes ${[...published].join(', ')}, ` +
                'which no expose on its endpoint declares');
        }
    }
    // Zigbee2MQTT hands a set command to the toZigbee converter whose key holds the
    // property without its endpoint suffix.
    const keys = new Set(definition.toZigbee.flatMap((c) => c.key));
    for (const [property, expose] of exposed) {
        if (!(expose.access & exposesLib.access.SET)) continue;
        const base = baseProperty(property, expose);
        if (!keys.has(base)) errors.push(`settable property '${property}' has no toZigbee converter for '${base}'`);
    }
    return errors;
}

// A value a user could set for an exposed property.
function sampleValue(item, base) {
    if (item.type === 'enum') return item.values[0];
    if (item.type === 'numeric') return item.value_min !== undefined ? item.value_min + 1 : 1;
    if (item.type === 'binary') return item.value_on;
    return base === 'schedule' ? '0 */2 * * * *' : 'hello';
}

// The set commands of the templates' converters reach the device without failing.
// Properties whose set command Zigbee2MQTT hands to one of the library's own converters that
// 26.x puts ahead of every device's list (read, write, command, ...), with the template
// converter the device's definition meant for them.
function shadowedProperties(definition, exposed, templates) {
    const shadowed = [];
    for (const [property, item] of exposed) {
        if (!(item.access & exposesLib.access.SET)) continue;
        const base = baseProperty(property, item);
        const first = definition.toZigbee.find((c) => c.key.includes(base));
        const own = definition.toZigbee.find((c) => templates.has(c) && c.key.includes(base));
        if (first && own && first !== own) shadowed.push([property, base, own]);
    }
    return shadowed;
}

// The library's converters that 26.x puts ahead of every device's own: what they take they keep,
// whatever the definition lists (the README names the one control this leaves unreachable).
const LEADING_LIBRARY_TZ = new Set(['scene_store', 'scene_recall', 'scene_add', 'scene_remove', 'scene_remove_all',
    'scene_rename', 'read', 'write', 'command', 'factory_reset', 'zcl_command'].map((name) => libraryTz[name]));

// Each settable property reaches the converter meant for it: Zigbee2MQTT takes the first whose
// key names it. Where the device's own converters claim it, that first one is one of them (not a
// general library converter listed ahead), and every other of them would send the same.
async function checkSetRouting(definition, endpointIds, exposed, templates) {
    const errors = [];
    for (const [property, item] of exposed) {
        if (!(item.access & exposesLib.access.SET)) continue;
        const base = baseProperty(property, item);
        const claiming = definition.toZigbee.filter((c) => c.key.includes(base));
        const own = claiming.filter((c) => templates.has(c));
        if (!own.length || LEADING_LIBRARY_TZ.has(claiming[0])) continue;
        if (!templates.has(claiming[0])) {
            errors.push(`setting '${property}' reaches the library's converter for '${base}', not the device's own`);
            continue;
        }
        const sent = new Set();
        for (const converter of own) {
            const {device, calls} = fakeDevice('routing', endpointIds);
            const endpoint = device.getEndpoint(item.endpoint ? Number(item.endpoint.substring(1)) : 1) ||
                device.getEndpoint(1);
            const meta = {device, endpoint_name: item.endpoint, message: {[base]: sampleValue(item, base)},
                state: {}, options: {}, logger: console, mapped: definition};
            try {
                await converter.convertSet(endpoint, base, sampleValue(item, base), meta);
                sent.add(JSON.stringify(calls.map((c) => [c.endpoint, c.what, ...c.args])));
            } catch (err) {
                sent.add(`fails: ${err.message}`);
            }
        }
        if (sent.size > 1) {
            errors.push(`setting '${property}' goes to the first of converters that send different things: ` +
                [...sent].join(' / '));
        }
    }
    return errors;
}

// `templates` holds the toZigbee entries the file defines itself (the library's are its concern).
async function checkSetCommands(definition, device, calls, exposed, templates) {
    const errors = [];
    const shadowed = new Map(shadowedProperties(definition, exposed, templates).map(([p, , own]) => [p, own]));
    for (const [property, item] of exposed) {
        if (!(item.access & exposesLib.access.SET)) continue;
        const base = baseProperty(property, item);
        // A shadowed property's own converter is still checked, so it works once it is reached.
        const converter = shadowed.get(property) || definition.toZigbee.find((c) => c.key.includes(base));
        if (!converter || !templates.has(converter)) continue;
        const endpoint = device.getEndpoint(item.endpoint ? Number(item.endpoint.substring(1)) : 1) ||
            device.getEndpoint(1);
        const before = calls.length;
        const meta = {device, endpoint_name: item.endpoint, message: {[base]: sampleValue(item, base)},
            state: {}, options: {}, logger: console, mapped: definition};
        try {
            await converter.convertSet(endpoint, base, sampleValue(item, base), meta);
        } catch (err) {
            errors.push(`setting '${property}' fails: ${err.message}`);
            continue;
        }
        if (calls.length === before) errors.push(`setting '${property}' sends nothing to the device`);
    }
    return errors;
}

// Cluster and attribute names of the reports the cases list, by ZCL id.
const CLUSTERS = {
    1: ['genPowerCfg', {0x20: 'batteryVoltage', 0x21: 'batteryPercentageRemaining'}],
    6: ['genOnOff', {0: 'onOff'}],
    8: ['genLevelCtrl', {0: 'currentLevel'}],
    12: ['genAnalogInput', {0x1C: 'description', 0x55: 'presentValue'}],
    14: ['genAnalogValue', {0x55: 'presentValue', 0x6A: 'resolution'}],
    17: ['genBinaryValue', {0x1C: 'description', 0x51: 'outOfService', 0x55: 'presentValue', 0x6F: 'statusFlags'}],
    18: ['genMultistateInput', {0x55: 'presentValue'}],
    20: ['genMultistateValue', {0x1C: 'description', 0x55: 'presentValue'}],
    1024: ['msIlluminanceMeasurement', {0: 'measuredValue'}],
    2820: ['haElectricalMeasurement', {0x0100: 'dcVoltage', 0x0103: 'dcCurrent', 0x0106: 'dcPower',
        0x0300: 'acFrequency', 0x0505: 'rmsVoltage', 0x0508: 'rmsCurrent', 0x050B: 'activePower',
        0x0510: 'powerFactor'}],
    1026: ['msTemperatureMeasurement', {0: 'measuredValue'}],
    1027: ['msPressureMeasurement', {0: 'measuredValue'}],
    1029: ['msRelativeHumidity', {0: 'measuredValue'}],
    768: ['lightingColorCtrl', {3: 'currentX', 4: 'currentY', 7: 'colorTemperature'}],
    1036: ['msCOConcentration', {0: 'measuredValue'}],
    1037: ['msCO2', {0: 'measuredValue'}],
    1066: ['pm25Measurement', {0: 'measuredValue'}],
    1794: ['seMetering', {0: 'currentSummDelivered'}],
};

// Settings the device keeps in its AnalogValue cluster, not in AnalogInput: property -> attribute.
const ANALOG_VALUE_SETTINGS = {scale_factor: 'presentValue', set_pressure: 'presentValue', set_temp_offset: 'resolution'};

// Feeds each report of the case to every fromZigbee converter of its cluster, in order, as
// Zigbee2MQTT does, and compares what they publish with what the case expects. "z2mReports"
// are reports only this check follows.
function checkReports(definition, device, exposed, behaviour) {
    const errors = [];
    for (const report of [...(behaviour.reports || []), ...(behaviour.z2mReports || [])]) {
        if (!CLUSTERS[report.cluster]) {
            errors.push(`report of cluster ${report.cluster}: the check does not know that cluster`);
            continue;
        }
        const [cluster, names] = CLUSTERS[report.cluster];
        const data = {};
        // A single-precision value arrives as the nearest float32, as on the wire.
        for (const [id, type, value] of report.attrs) data[names[id]] = type === 'single' ? Math.fround(value) : value;
        const what = `report ${cluster} ${JSON.stringify(data)} on endpoint ${report.ep}`;
        const msg = {data, endpoint: device.getEndpoint(report.ep), device, type: 'attributeReport', cluster,
            linkquality: 100, meta: {zclTransactionSequenceNumber: 1}};
        const state = {};
        for (const converter of definition.fromZigbee) {
            if (converter.cluster !== cluster || !converter.type.includes('attributeReport')) continue;
            try {
                Object.assign(state, converter.convert(definition, msg, () => {}, {}, {state: {}, device, logger: console}) || {});
            } catch (err) {
                errors.push(`${what}: a converter fails: ${err.message}`);
            }
        }
        for (const [key, value] of Object.entries(report.z2m || {})) {
            // A colour is an object of its coordinates.
            const same = typeof value === 'object' ? JSON.stringify(state[key]) === JSON.stringify(value) :
                state[key] === value;
            if (!same) {
                errors.push(`${what}: publishes ${key} = ${JSON.stringify(state[key])}, expected ${JSON.stringify(value)} ` +
                    `(published: ${JSON.stringify(state)})`);
            } else if (!exposed.has(key)) {
                errors.push(`${what}: publishes ${key}, which no expose declares`);
            }
        }
        // A binary value is published as one of the two values its expose declares.
        for (const [key, value] of Object.entries(state)) {
            const item = exposed.get(key);
            if (item && item.type === 'binary' && value !== item.value_on && value !== item.value_off) {
                errors.push(`${what}: publishes ${key} = ${JSON.stringify(value)}, which its expose does not ` +
                    `know (${JSON.stringify(item.value_on)} / ${JSON.stringify(item.value_off)})`);
            }
        }
        // An empty unit: the value is shown as a plain number.
        for (const [key, unit] of Object.entries(report.z2mUnits || {})) {
            const item = exposed.get(key);
            if (!item || (item.unit || '') !== unit) {
                errors.push(`${what}: ${key} is shown in ${item ? JSON.stringify(item.unit) : 'nothing'}, ` +
                    `expected ${JSON.stringify(unit)}`);
            }
        }
        for (const [key, description] of Object.entries(report.z2mDescriptions || {})) {
            const item = exposed.get(key);
            if (!item || item.description !== description) {
                errors.push(`${what}: ${key} is described as ${JSON.stringify(item ? item.description : undefined)}, ` +
                    `expected ${JSON.stringify(description)}`);
            }
        }
    }
    return errors;
}

// Units the device reports in a smaller unit than the expose shows, and the factor between them.
const SHOWN_UNIT_FACTORS = {kWh: 1000, hPa: 100};
let analogValuesFollowed = 0;

// The device each case configures, {name: {endpoint: [input cluster ids, output cluster ids]}}, as
// device_model.py builds it from the case's rows by the README's wire format.
function deviceLayouts(folder) {
    const script = path.join(__dirname, '..', 'device_model.py');
    const python = process.env.BRENN_PYTHON || 'python3';
    return JSON.parse(require('child_process').execFileSync(python, [script, path.join(folder, 'cases.json')],
        {encoding: 'utf8', maxBuffer: 64 * 1024 * 1024}));
}
const ANALOG_INPUT_ID = 0x000C;
const ANALOG_VALUE_ID = 0x000E;

// Every numeric value an endpoint exposes outside a light, on an endpoint where the device has
// AnalogInput, reported as an analog value the way the device reports it (named by the
// description), is published under its property, in the expose's unit. A setting the device keeps
// in AnalogValue is reported there. Values of endpoints without the cluster (the chip's own
// temperature, say) never arrive as analog values.
function checkEveryAnalogValue(definition, device, exposed, templates, layout) {
    const errors = [];
    const analog = definition.fromZigbee.filter((c, i) => templates[i] && c.cluster === 'genAnalogInput');
    if (!analog.length) return errors;
    const settings = definition.fromZigbee.filter((c) => c.cluster === 'genAnalogValue');
    const lights = new Set();
    for (const expose of definition.exposes) {
        if (expose.type === 'light') properties(expose).forEach(([p]) => lights.add(p));
    }
    for (const [property, item] of exposed) {
        if (item.type !== 'numeric' || !item.endpoint || !/^l\d+$/.test(item.endpoint) || lights.has(property)) continue;
        const value = 1234.5;
        const setting = ANALOG_VALUE_SETTINGS[item.name];
        const inputs = (layout[item.endpoint.substring(1)] || [[]])[0];
        if (!inputs.includes(setting ? ANALOG_VALUE_ID : ANALOG_INPUT_ID)) continue;
        const msg = {data: setting ? {[setting]: value} : {presentValue: value, description: item.name}, device,
            type: 'attributeReport', cluster: setting ? 'genAnalogValue' : 'genAnalogInput',
            endpoint: device.getEndpoint(Number(item.endpoint.substring(1))), meta: {}};
        const state = {};
        for (const converter of setting ? settings : analog) {
            Object.assign(state, converter.convert(definition, msg, () => {}, {}, {state: {}, device}) || {});
        }
        const wanted = Math.round(value / (SHOWN_UNIT_FACTORS[item.unit] || 1) * 1000) / 1000;
        analogValuesFollowed++;
        if (state[property] !== wanted) {
            errors.push(`analog value '${item.name}' on ${item.endpoint} = ${value}: publishes ${property} = ` +
                `${JSON.stringify(state[property])}, expected ${wanted} ${item.unit || ''} (published: ${JSON.stringify(state)})`);
        }
    }
    return errors;
}

// Sends each set command of the case through the definition's toZigbee converter for the
// property, as Zigbee2MQTT does, to a recording device; checks the write or command sent.
async function checkSets(definition, device, calls, exposed, behaviour) {
    const errors = [];
    for (const set of behaviour.sets || []) {
        const what = `setting ${set.property} = ${JSON.stringify(set.value)}`;
        const item = exposed.get(set.property);
        if (!item) {
            errors.push(`${what}: no expose offers ${set.property}`);
            continue;
        }
        const base = baseProperty(set.property, item);
        const converter = definition.toZigbee.find((c) => c.key.includes(base));
        if (!converter) {
            errors.push(`${what}: no toZigbee converter for '${base}'`);
            continue;
        }
        const endpoint = device.getEndpoint(item.endpoint ? Number(item.endpoint.substring(1)) : 1);
        const before = calls.length;
        // Zigbee2MQTT hands the converter the message with the property's endpoint suffix removed.
        const meta = {device, endpoint_name: item.endpoint, message: {[base]: set.value}, state: {},
            options: {}, logger: console, mapped: definition};
        try {
            await converter.convertSet(endpoint, base, set.value, meta);
        } catch (err) {
            errors.push(`${what}: fails: ${err.message}`);
            continue;
        }
        const sent = calls.slice(before).filter((c) => c.what === set.what && c.args[0] === set.cluster &&
            (set.what !== 'command' || c.args[1] === set.command));
        const fits = sent.find((c) => c.endpoint === set.ep && Object.entries(set.payload || {}).every(([k, v]) =>
            (set.what === 'write' ? c.args[1] : c.args[2])[k] === v));
        if (!fits) {
            errors.push(`${what}: expected ${set.what} ${set.cluster} ${set.command || ''} ${JSON.stringify(set.payload || {})} ` +
                `on endpoint ${set.ep}, sent ${JSON.stringify(calls.slice(before).map((c) => [c.endpoint, c.what, ...c.args]))}`);
        }
    }
    return errors;
}

// Shadowed properties by case, reported after the case's failures (see shadowedProperties).
const shadowedByCase = new Map();

async function checkCase(folder, testCase, layout) {
    const errors = [];
    const file = path.join(folder, testCase.name + '.js');
    const text = fs.readFileSync(file, 'utf8');

    for (const name of missingNames(text)) {
        errors.push(`missing ${name}: neither zigbee-herdsman-converters nor the templates define it`);
    }
    if (errors.length) return errors;

    let definition;
    try {
        delete require.cache[require.resolve(file)];
        definition = require(file);
    } catch (err) {
        return [`does not load: ${err.message}`];
    }

    // Entries by position, so an undefined one is reported by the name the file gives it.
    const fzNames = listEntries(text, 'fromZigbee') || [];
    definition.fromZigbee.forEach((c, i) => {
        if (!c || typeof c.convert !== 'function' || !c.cluster || !c.type) {
            errors.push(`fromZigbee entry ${fzNames[i] || i} lacks cluster, type or convert`);
        }
    });
    const tzNames = listEntries(text, 'toZigbee') || [];
    definition.toZigbee.forEach((c, i) => {
        if (!c || !Array.isArray(c.key) || (typeof c.convertSet !== 'function' && typeof c.convertGet !== 'function')) {
            errors.push(`toZigbee entry ${tzNames[i] || i} lacks key or convertSet/convertGet`);
        }
    });
    if (errors.length) return errors;

    const endpointMap = definition.endpoint ? definition.endpoint({}) : {};
    const endpointIds = Object.values(endpointMap).filter((x) => x > 0);
    const {device, calls} = fakeDevice(reportedText(testCase.model), endpointIds);
    try {
        register(definition);
    } catch (err) {
        return [`does not register: ${err.message}`];
    }
    const found = await zhc.findByDevice(device);
    if (!found || found.model !== device.modelID) {
        return [`findByDevice does not find model '${testCase.model}' by the model ID '${device.modelID}'`];
    }

    const exposes = Array.isArray(found.exposes) ? found.exposes : found.exposes(device, {});
    const seen = new Map();
    for (const expose of exposes) {
        if (!expose || !expose.type) {
            errors.push(`an expose has no type: ${JSON.stringify(expose)}`);
            continue;
        }
        if (expose.endpoint && !(expose.endpoint in endpointMap)) {
            errors.push(`expose '${expose.name}' is on endpoint '${expose.endpoint}', which the endpoint map lacks`);
        }
        for (const [property, item] of properties(expose)) {
            if (seen.has(property)) errors.push(`property '${property}' is exposed twice`);
            seen.set(property, item);
        }
    }
    for (const property of testCase.z2mProperties) {
        if (!seen.has(property)) {
            errors.push(`expected property '${property}' is not exposed (has: ${[...seen.keys()].join(', ')})`);
        }
    }

    // OTA as the library offers it: an update checker (15.x) or "true" (26.x), where the device
    // has the OTA client.
    const otaLine = /\bota: ota\.zigbeeOTA\b/.test(text);
    if (otaLine !== Boolean(testCase.ota)) {
        errors.push(otaLine ? 'asks for updates, but the device has no OTA client' : 'the device\'s OTA client is unused');
    }
    if (otaLine) {
        const ota = found.ota;
        if (!(ota === true || (ota && typeof ota === 'object' && typeof ota.isUpdateAvailable === 'function'))) {
            errors.push(`the definition's ota is ${JSON.stringify(ota)}, which the library does not take for updates`);
        }
    }
    const behaviour = testCase.behaviour || {};
    for (const property of (behaviour.absent || {}).z2m || []) {
        if (seen.has(property)) errors.push(`property '${property}' is exposed, but the device has no such value`);
    }
    errors.push(...checkReports(found, device, seen, behaviour));
    errors.push(...await checkSets(found, device, calls, seen, behaviour));
    const templates = fzNames.map((name) => new RegExp(`\\b${name.replace('.', '\\.')}\\s*=[^=]`).test(text));
    errors.push(...checkConverters(found, device, endpointMap, seen, templates));
    errors.push(...checkEveryAnalogValue(found, device, seen, templates, layout));
    // The library's toZigbee converters keep their identity in both versions; the rest are the templates'.
    const libraryTzSet = new Set(Object.values(libraryTz));
    const tzTemplates = new Set(found.toZigbee.filter((c) => !libraryTzSet.has(c)));
    errors.push(...await checkSetCommands(found, device, calls, seen, tzTemplates));
    errors.push(...await checkSetRouting(found, Object.values(endpointMap).filter((x) => x > 0), seen, tzTemplates));
    const shadowed = shadowedProperties(found, seen, tzTemplates);
    if (shadowed.length) shadowedByCase.set(testCase.name, shadowed.map(([p, base]) => `${p} (library converter '${base}')`));

    if (found.configure) {
        try {
            await found.configure(device, device.getEndpoint(1), console);
        } catch (err) {
            errors.push(`configure fails: ${err.message}`);
        }
        if (!calls.some((c) => c.what === 'read' && c.args[0] === 'genBasic')) {
            errors.push('configure does not read the basic cluster');
        }
    }
    return errors;
}

async function main() {
    const folder = path.resolve(process.argv[2] || '.');
    const cases = JSON.parse(fs.readFileSync(path.join(folder, 'cases.json'), 'utf8'));
    const layouts = deviceLayouts(folder);
    let failed = 0;
    for (const testCase of cases) {
        const errors = await checkCase(folder, testCase, layouts[testCase.name] || {});
        for (const error of errors) console.log(`FAIL ${testCase.name}: ${error}`);
        if (errors.length) failed++;
    }
    for (const [name, list] of shadowedByCase) {
        console.log(`SHADOWED ${name}: Zigbee2MQTT hands setting ${list.join(', ')} to the library, not to the converter`);
    }
    const version = library('zigbee-herdsman-converters/package.json').version;
    console.log(`${cases.length - failed} of ${cases.length} Zigbee2MQTT converters pass (zigbee-herdsman-converters ` +
        `${version}; ${analogValuesFollowed} analog values followed)`);
    process.exitCode = failed ? 1 : 0;
}

main().catch((err) => {
    console.log(`FAIL: ${err.stack}`);
    process.exitCode = 1;
});
