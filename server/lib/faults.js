'use strict';
// Fault injection for the game APIs. A fault matches by server, method and path
// (exact, or a prefix when it ends in "*") and changes how the next matching
// requests are answered:
//   body / bodyBase64   answer with these bytes instead of running the endpoint
//   status              answer status (the endpoint's own body is kept unless a body is given)
//   contentType         Content-Type header value; null sends no Content-Type at all
//   headers             further answer headers, {"name": "value"} (a redirect's "Location")
//   padTo               blanks appended to the answer's body up to this many bytes (it stays
//                       the same JSON, only larger than any real answer)
//   delayMs             hold the request this long before answering
//   hang                accept the request and never answer
//   drop                close the connection without an answer
//   lost                "recorded, then answer lost": the endpoint runs (its effects happen),
//                       then its answer never arrives: "drop" closes the connection, "hang"
//                       keeps it open without answering, "error" answers 500 (or "status")
//                       with an empty body
//   times               how many requests it applies to (default: every one)
// Faults are tried in the order they were added; the first that matches applies.

class FaultError extends Error {}

const SERVERS = ['main', 'lucky16', 'spin'];
const LOST_ANSWERS = ['drop', 'hang', 'error'];

function check(cond, message) {
  if (!cond) throw new FaultError(message);
}

function parseFault(request) {
  check(request && typeof request === 'object' && !Array.isArray(request), 'a fault is a JSON object');
  const known = ['server', 'method', 'path', 'status', 'body', 'bodyBase64', 'contentType', 'headers', 'padTo', 'delayMs', 'hang', 'drop', 'lost', 'times'];
  for (const key of Object.keys(request)) check(known.includes(key), `unknown fault key "${key}"`);

  const fault = { server: request.server ?? 'main' };
  check(SERVERS.includes(fault.server), `"server" must be one of ${SERVERS.join(', ')}`);
  check(typeof request.path === 'string' && request.path.startsWith('/'), '"path" must be a text starting with "/"');
  fault.path = request.path;
  if (request.method !== undefined) {
    check(typeof request.method === 'string' && request.method !== '', '"method" must be a text');
    fault.method = request.method.toUpperCase();
  }
  if (request.status !== undefined) {
    check(Number.isInteger(request.status) && request.status >= 100 && request.status <= 599, '"status" must be an integer from 100 to 599');
    fault.status = request.status;
  }
  check(request.body === undefined || request.bodyBase64 === undefined, 'give "body" or "bodyBase64", not both');
  if (request.body !== undefined) {
    check(typeof request.body === 'string', '"body" must be a text (sent as is)');
    fault.body = Buffer.from(request.body, 'utf8');
  }
  if (request.bodyBase64 !== undefined) {
    check(typeof request.bodyBase64 === 'string', '"bodyBase64" must be a text');
    fault.body = Buffer.from(request.bodyBase64, 'base64');
  }
  if ('contentType' in request) {
    check(request.contentType === null || typeof request.contentType === 'string', '"contentType" must be a text or null');
    fault.contentType = request.contentType;
  }
  if (request.headers !== undefined) {
    const h = request.headers;
    check(h !== null && typeof h === 'object' && !Array.isArray(h), '"headers" must be an object of texts');
    for (const [name, value] of Object.entries(h)) {
      check(/^[A-Za-z0-9-]+$/.test(name) && typeof value === 'string' && !/[\r\n]/.test(value), `header "${name}" must be a name with a one-line text`);
    }
    fault.headers = { ...h };
  }
  if (request.padTo !== undefined) {
    check(Number.isInteger(request.padTo) && request.padTo > 0 && request.padTo <= 256 * 1024 * 1024, '"padTo" must be a byte count from 1 to 268435456');
    fault.padTo = request.padTo;
  }
  if (request.delayMs !== undefined) {
    check(typeof request.delayMs === 'number' && request.delayMs >= 0 && Number.isFinite(request.delayMs), '"delayMs" must be a number of 0 or more');
    fault.delayMs = request.delayMs;
  }
  for (const flag of ['hang', 'drop']) {
    if (request[flag] !== undefined) {
      check(typeof request[flag] === 'boolean', `"${flag}" must be true or false`);
      fault[flag] = request[flag];
    }
  }
  check(!(fault.hang && fault.drop), 'give "hang" or "drop", not both');
  if (request.lost !== undefined) {
    check(LOST_ANSWERS.includes(request.lost), `"lost" must be one of ${LOST_ANSWERS.join(', ')}`);
    check(!fault.hang && !fault.drop && fault.body === undefined, '"lost" runs the endpoint: no "hang", "drop" or body with it');
    check(request.lost === 'error' || fault.status === undefined, '"status" goes with "lost": "error" only');
    check(fault.status === undefined || fault.status >= 500, 'a lost answer\'s "status" is 500 or more');
    fault.lost = request.lost;
  }
  if (request.times !== undefined && request.times !== null) {
    check(Number.isInteger(request.times) && request.times > 0, '"times" must be a positive integer');
    fault.remaining = request.times;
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

  add(request) {
    const fault = parseFault(request);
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
