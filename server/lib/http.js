'use strict';
// Small HTTP plumbing on node:http: a router with ":param" segments, JSON answers,
// and the game API wrapper that logs each request and applies injected faults.

const MAX_BODY_BYTES = 1 << 20;

class HttpError extends Error {
  constructor(status, body) {
    super(typeof body === 'string' ? body : JSON.stringify(body));
    this.answer = json(body, status);
  }
}

// JSON answers carry "application/json" without a charset parameter; the bytes are UTF-8.
function json(body, status = 200) {
  return { status, body: Buffer.from(JSON.stringify(body), 'utf8'), contentType: 'application/json' };
}

function splitTarget(target) {
  const q = target.indexOf('?');
  return q < 0 ? { path: target, rawQuery: '' } : { path: target.slice(0, q), rawQuery: target.slice(q + 1) };
}

function compile(pattern) {
  const names = [];
  const source = pattern
    .split('/')
    .map((segment) => {
      if (segment.startsWith(':')) {
        names.push(segment.slice(1));
        return '([^/]+)';
      }
      return segment.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
    })
    .join('/');
  return { regex: new RegExp(`^${source}$`), names };
}

class Router {
  constructor() {
    this.routes = [];
  }

  route(method, pattern, handler) {
    this.routes.push({ method: method.toUpperCase(), pattern, handler, ...compile(pattern) });
    return this;
  }

  get(pattern, handler) {
    return this.route('GET', pattern, handler);
  }

  post(pattern, handler) {
    return this.route('POST', pattern, handler);
  }

  // Path parameters are matched on the raw path and then percent-decoded, so an
  // encoded "/" stays inside its segment.
  find(method, path) {
    let pathKnown = false;
    for (const r of this.routes) {
      const m = r.regex.exec(path);
      if (!m) continue;
      let params;
      try {
        params = Object.fromEntries(r.names.map((name, i) => [name, decodeURIComponent(m[i + 1])]));
      } catch {
        continue; // malformed percent-encoding: no route can take it
      }
      pathKnown = true;
      if (r.method === method) return { handler: r.handler, params };
    }
    return pathKnown ? { methodNotAllowed: true } : null;
  }
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    let size = 0;
    req.on('data', (chunk) => {
      size += chunk.length;
      if (size > MAX_BODY_BYTES) {
        reject(new HttpError(413, { message: 'Payload Too Large' }));
        req.destroy();
        return;
      }
      chunks.push(chunk);
    });
    req.on('end', () => resolve(Buffer.concat(chunks)));
    req.on('error', reject);
  });
}

// What a handler gets: the parsed request and helpers to read its body.
function makeContext(server, req, rawBody, params) {
  const { path, rawQuery } = splitTarget(req.url);
  return {
    server,
    method: req.method,
    path,
    params,
    query: Object.fromEntries(new URLSearchParams(rawQuery)),
    headers: req.headers,
    rawBody,
    text: () => rawBody.toString('utf8'),
    // The JSON body; a body that does not parse is the client's fault (400).
    json() {
      const text = rawBody.toString('utf8');
      try {
        return text.trim() === '' ? undefined : JSON.parse(text);
      } catch (err) {
        throw new HttpError(400, { success: false, message: 'Malformed JSON body' });
      }
    },
    // The JSON body as an object; anything else is a 400.
    object({ allowEmpty = false } = {}) {
      const value = this.json();
      if (value === undefined && allowEmpty) return {};
      if (value === null || typeof value !== 'object' || Array.isArray(value)) {
        throw new HttpError(400, { success: false, message: 'The request body must be a JSON object' });
      }
      return value;
    },
  };
}

function send(res, answer) {
  if (res.writableEnded || res.destroyed) return;
  let body = answer.body ?? Buffer.alloc(0);
  if (answer.padTo > body.length) body = Buffer.concat([body, Buffer.alloc(answer.padTo - body.length, ' ')]);
  const headers = { ...(answer.headers ?? {}), 'Content-Length': body.length };
  if (answer.contentType !== null && answer.contentType !== undefined) headers['Content-Type'] = answer.contentType;
  res.writeHead(answer.status, headers);
  res.end(body);
}

async function dispatch(router, server, req, rawBody) {
  const { path } = splitTarget(req.url);
  const found = router.find(req.method, path);
  if (!found) return json({ message: 'Not Found' }, 404);
  if (found.methodNotAllowed) return json({ message: 'Method Not Allowed' }, 405);
  try {
    const answer = await found.handler(makeContext(server, req, rawBody, found.params));
    return answer ?? json({ message: 'No Content' }, 204);
  } catch (err) {
    if (err instanceof HttpError) return err.answer;
    console.error(`[${server}] ${req.method} ${path} failed:`, err);
    return json({ message: 'Server Error' }, 500);
  }
}

// Resolves after ms, or with false at once when the client goes away first.
function holdFor(res, ms) {
  return new Promise((resolve) => {
    const timer = setTimeout(() => {
      res.off('close', onClose);
      resolve(true);
    }, ms);
    const onClose = () => {
      clearTimeout(timer);
      resolve(false);
    };
    res.once('close', onClose);
  });
}

// One of the game APIs (main, Lucky 16, spin): routes plus the request log and faults.
class GameApi {
  constructor(name, { log, faults }) {
    this.name = name;
    this.router = new Router();
    this.log = log;
    this.faults = faults;
  }

  get(pattern, handler) {
    this.router.get(pattern, handler);
    return this;
  }

  post(pattern, handler) {
    this.router.post(pattern, handler);
    return this;
  }

  async handle(req, res) {
    let rawBody;
    try {
      rawBody = await readBody(req);
    } catch (err) {
      if (err instanceof HttpError) send(res, err.answer);
      return;
    }
    const { path, rawQuery } = splitTarget(req.url);
    this.log.add({
      server: this.name,
      method: req.method,
      path,
      query: Object.fromEntries(new URLSearchParams(rawQuery)),
      url: req.url,
      headers: { ...req.headers },
      body: rawBody.toString('utf8'),
    });

    const fault = this.faults.take(this.name, req.method, path);
    if (fault?.drop) {
      req.socket.destroy();
      return;
    }
    if (fault?.hang) return; // the socket stays open until the client gives up
    if (fault?.delayMs && !(await holdFor(res, fault.delayMs))) return;

    const answer = fault?.body
      ? { status: 200, body: fault.body, contentType: 'application/json' }
      : await dispatch(this.router, this.name, req, rawBody);
    // The endpoint has done its work; the client never learns of it.
    if (fault?.lost === 'drop') {
      req.socket.destroy();
      return;
    }
    if (fault?.lost === 'hang') return;
    if (fault?.lost === 'error') {
      send(res, { status: fault.status ?? 500, body: Buffer.alloc(0), contentType: null });
      return;
    }
    if (fault?.status !== undefined) answer.status = fault.status;
    if (fault && 'contentType' in fault) answer.contentType = fault.contentType;
    if (fault?.headers) answer.headers = fault.headers;
    if (fault?.padTo) answer.padTo = fault.padTo;
    send(res, answer);
  }
}

// The control API: JSON in, JSON out, no log, no faults.
class ControlApi {
  constructor() {
    this.router = new Router();
    this.stateSections = new Map();
  }

  get(pattern, handler) {
    this.router.get(pattern, handler);
    return this;
  }

  post(pattern, handler) {
    this.router.post(pattern, handler);
    return this;
  }

  // Game modules add their own part to GET /control/state.
  addStateSection(name, provider) {
    this.stateSections.set(name, provider);
  }

  async handle(req, res) {
    let rawBody;
    try {
      rawBody = await readBody(req);
    } catch (err) {
      if (err instanceof HttpError) send(res, err.answer);
      return;
    }
    send(res, await dispatch(this.router, 'control', req, rawBody));
  }
}

module.exports = { GameApi, ControlApi, HttpError, json };
