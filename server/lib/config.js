'use strict';
// Command line and the fixed port plan. Every port moves by --port-offset so several
// servers can run side by side (one per test process). --tls-cert and --tls-key (PEM files,
// both or neither) put the game APIs and the Socket.IO servers on TLS; the control API stays
// plain HTTP.

const fs = require('node:fs');
const path = require('node:path');
const tls = require('node:tls');

const BASE_PORTS = Object.freeze({
  main: 8101,
  lucky16: 8102,
  spin: 8103,
  realtimeLobby: 8111,
  realtimeLucky16: 8112,
  realtimeSpin: 8113,
  control: 8199,
});

const HOST = '127.0.0.1';

function usage() {
  return 'usage: node index.js [--port-offset N] [--seed FILE] [--tls-cert FILE --tls-key FILE] [--exit-on-stdin-close]';
}

function parseArgs(argv) {
  const options = {
    portOffset: 0,
    seedFile: path.join(__dirname, '..', 'seed', 'accounts.json'),
    exitOnStdinClose: false,
    tlsCertFile: null,
    tlsKeyFile: null,
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const [name, inline] = arg.includes('=') ? arg.split(/=(.*)/s, 2) : [arg, undefined];
    const value = () => {
      if (inline !== undefined) return inline;
      if (i + 1 >= argv.length) throw new Error(`${name} needs a value\n${usage()}`);
      return argv[++i];
    };
    switch (name) {
      case '--port-offset': {
        const text = value();
        const n = Number(text);
        if (!Number.isInteger(n) || n < 0 || n + BASE_PORTS.control > 65535) {
          throw new Error(`--port-offset must be an integer from 0 to ${65535 - BASE_PORTS.control}, got "${text}"`);
        }
        options.portOffset = n;
        break;
      }
      case '--seed':
        options.seedFile = path.resolve(value());
        break;
      case '--tls-cert':
        options.tlsCertFile = path.resolve(value());
        break;
      case '--tls-key':
        options.tlsKeyFile = path.resolve(value());
        break;
      // A test process that dies without stopping us closes our stdin; leaving then frees its ports.
      case '--exit-on-stdin-close':
        options.exitOnStdinClose = true;
        break;
      case '--help':
      case '-h':
        throw new Error(usage());
      default:
        throw new Error(`unknown argument "${arg}"\n${usage()}`);
    }
  }
  if ((options.tlsCertFile === null) !== (options.tlsKeyFile === null)) {
    throw new Error(`--tls-cert and --tls-key go together\n${usage()}`);
  }
  return options;
}

// The certificate chain and key for TLS, or null for plain HTTP.
function loadTls(options) {
  if (!options.tlsCertFile) return null;
  const read = (file, what) => {
    try {
      return fs.readFileSync(file);
    } catch (err) {
      throw new Error(`cannot read the TLS ${what} ${file}: ${err.message}`);
    }
  };
  const files = { cert: read(options.tlsCertFile, 'certificate'), key: read(options.tlsKeyFile, 'key') };
  try {
    tls.createSecureContext(files);
  } catch (err) {
    throw new Error(`cannot use the TLS certificate ${options.tlsCertFile} with key ${options.tlsKeyFile}: ${err.message}`);
  }
  return files;
}

function portsFor(offset) {
  const ports = {};
  for (const [name, port] of Object.entries(BASE_PORTS)) ports[name] = port + offset;
  return ports;
}

module.exports = { BASE_PORTS, HOST, parseArgs, portsFor, loadTls };
