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
// recording fake device. Every failure names the case and the missing name.
'use strict';

const fs = require('fs');
const path = require('path');
const zhc = require('zigbee-herdsman-converters');
const exposesLib = require('zigbee-herdsman-converters/lib/exposes');

const libraryFz = zhc.fromZigbeeConverters;
const libraryTz = zhc.toZigbeeConverters;
// This version registers external definitions with addDeviceDefinition; later ones call it addDefinition.
const register = zhc.addDeviceDefinition || zhc.addDefinition;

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
};

// The converters of the templates (not the library's) work with the definition: each one
// publishes, on some endpoint of the map, only properties the definition exposes.
function checkConverters(definition, device, endpointMap, exposed) {
    const errors = [];
    const library = new Set(Object.values(libraryFz));
    const names = Object.entries(endpointMap).filter(([name]) => /^l\d+$/.test(name));
    for (const converter of definition.fromZigbee) {
        if (library.has(converter)) continue;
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
        const base = expose.endpoint ? property.replace(new RegExp(`_${expose.endpoint}$`), '') : property;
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
async function checkSetCommands(definition, device, calls, exposed) {
    const errors = [];
    const library = new Set(Object.values(libraryTz));
    for (const [property, item] of exposed) {
        if (!(item.access & exposesLib.access.SET)) continue;
        const base = item.endpoint ? property.replace(new RegExp(`_${item.endpoint}$`), '') : property;
        const converter = definition.toZigbee.find((c) => c.key.includes(base));
        if (!converter || library.has(converter)) continue;
        const endpoint = device.getEndpoint(item.endpoint ? Number(item.endpoint.substring(1)) : 1) ||
            device.getEndpoint(1);
        const before = calls.length;
        const meta = {device, endpoint_name: item.endpoint, message: {[property]: sampleValue(item, base)},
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

async function checkCase(folder, testCase) {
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
    const {device, calls} = fakeDevice(testCase.model, Object.values(endpointMap).filter((x) => x > 0));
    try {
        register(definition);
    } catch (err) {
        return [`does not register: ${err.message}`];
    }
    const found = zhc.findByDevice(device);
    if (!found || found.model !== testCase.model) {
        return [`findByDevice does not find model '${testCase.model}'`];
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

    errors.push(...checkConverters(found, device, endpointMap, seen));
    errors.push(...await checkSetCommands(found, device, calls, seen));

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
    let failed = 0;
    for (const testCase of cases) {
        const errors = await checkCase(folder, testCase);
        for (const error of errors) console.log(`FAIL ${testCase.name}: ${error}`);
        if (errors.length) failed++;
    }
    console.log(`${cases.length - failed} of ${cases.length} Zigbee2MQTT converters pass`);
    process.exitCode = failed ? 1 : 0;
}

main().catch((err) => {
    console.log(`FAIL: ${err.stack}`);
    process.exitCode = 1;
});
