'use strict';
// Fault injection for the game APIs. A fault matches by server, method and path
// (exact, or a prefix when it ends in "*") and changes how the next matching
// requests are answered:
//   body / bodyBase64   answer with these bytes instead of running the endpoint
//   status              answer status (the endpoint's own body is kept unless a body is given)
//   contentType         Content-Type header value; null sends no Content-Type at all
//   delayMs             hold the request this long before answering
//   hang                accept the request and never answer
//   drop                close the connection without an answer
//   times               how many requests it applies to (default: every one)
// Faults are tried in the order they were added; the first that matches applies.

class FaultError extends Error {}

const SERVERS = ['main', 'lucky16', 'spin'];

function check(cond, message) {
  if (!cond) throw new FaultError(message);
}

function parseFault(spec) {
  check(spec && typeof spec === 'object' && !Array.isArray(spec), 'a fault is a JSON object');
  const known = ['server', 'method', 'path', 'status', 'body', 'bodyBase64', 'contentType', 'delayMs', 'hang', 'drop', 'times'];
  for (const key of Object.keys(spec)) check(known.includes(key), `unknown fault key "${key}"`);

  const fault = { server: spec.server ?? 'main' };
  check(SERVERS.includes(fault.server), `"server" must be one of ${SERVERS.join(', ')}`);
  check(typeof spec.path === 'string' && spec.path.startsWith('/'), '"path" must be a text starting with "/"');
  fault.path = spec.path;
  if (spec.method !== undefined) {
    check(typeof spec.method === 'string' && spec.method !== '', '"method" must be a text');
    fault.method = spec.method.toUpperCase();
  }
  if (spec.status !== undefined) {
    check(Number.isInteger(spec.status) && spec.status >= 100 && spec.status <= 599, '"status" must be an integer from 100 to 599');
    fault.status = spec.status;
  }
  check(spec.body === undefined || spec.bodyBase64 === undefined, 'give "body" or "bodyBase64", not both');
  if (spec.body !== undefined) {
    check(typeof spec.body === 'string', '"body" must be a text (sent as is)');
    fault.body = Buffer.from(spec.body, 'utf8');
  }
  if (spec.bodyBase64 !== undefined) {
    check(typeof spec.bodyBase64 === 'string', '"bodyBase64" must be a text');
    fault.body = Buffer.from(spec.bodyBase64, 'base64');
  }
  if ('contentType' in spec) {
    check(spec.contentType === null || typeof spec.contentType === 'string', '"contentType" must be a text or null');
    fault.contentType = spec.contentType;
  }
  if (spec.delayMs !== undefined) {
    check(typeof spec.delayMs === 'number' && spec.delayMs >= 0 && Number.isFinite(spec.delayMs), '"delayMs" must be a number of 0 or more');
    fault.delayMs = spec.delayMs;
  }
  for (const flag of ['hang', 'drop']) {
    if (spec[flag] !== undefined) {
      check(typeof spec[flag] === 'boolean', `"${flag}" must be true or false`);
      fault[flag] = spec[flag];
    }
  }
  check(!(fault.hang && fault.drop), 'give "hang" or "drop", not both');
  if (spec.times !== undefined && spec.times !== null) {
    check(Number.isInteger(spec.times) && spec.times > 0, '"times" must be a positive integer');
    fault.remaining = spec.times;
  } else {
    fault.remaining = Infinity;
  }
  return fault;
}

function pathMatches(pattern, path) {
  return pattern.endsWith('*') ? path.startsWith(pattern.slice(0, -1)) : path === pattern;
}

class FaultStore {
  constructor() {
    this.faults = [];
    this.nextId = 1;
  }

  add(spec) {
    const fault = parseFault(spec);
    fault.id = this.nextId++;
    this.faults.push(fault);
    return fault.id;
  }

  clear() {
    this.faults = [];
  }

  // Finds the fault for this request and counts it as used.
  take(server, method, path) {
    const index = this.faults.findIndex(
      (f) => f.server === server && (!f.method || f.method === method) && pathMatches(f.path, path),
    );
    if (index < 0) return null;
    const fault = this.faults[index];
    fault.remaining -= 1;
    if (fault.remaining <= 0) this.faults.splice(index, 1);
    return fault;
  }

  list() {
    return this.faults.map((f) => ({
      id: f.id,
      server: f.server,
      method: f.method ?? null,
      path: f.path,
      remaining: Number.isFinite(f.remaining) ? f.remaining : null,
    }));
  }
}

module.exports = { FaultStore, FaultError, SERVERS };
