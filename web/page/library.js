// @ts-check
// A worker that runs the library, compiled to WebAssembly, from the source
// the page carries (see worker.js); the page only talks to it.

/** @typedef {import('./messages.js').Request} Request */
/** @typedef {import('./messages.js').Reply} Reply */
/** @typedef {import('./messages.js').Last} Last */
/** @typedef {import('./messages.js').Start} Start */

// A worker whose memory grew past this is replaced once it is idle.
const kRecycleSize = 256 * 1024 * 1024;

/**
 * @typedef {object} Job
 * @property {import('./messages.js').Posted} message
 * @property {(reply: Reply) => void} handle
 * @property {(reply: Last) => void} resolve
 */

/**
 * A worker made from the source the page carries, with a queue of requests,
 * replaced when a reply says its module may be broken or when its memory grew
 * large: after that request, or for a worker that `keeps` what it opened
 * between requests, when its requests are cancelled.
 */
export class Library {
  /**
   * @param {string} source the worker's script
   * @param {object} options
   * @param {(ready: Start & { kind: 'ready' }) => void} [options.onReady] once its module has started
   * @param {(reason: string) => void} options.onTrouble told when a worker stopped with no request running
   * @param {boolean} [options.keeps] keeps what it opened between requests
   * @param {Promise<unknown>} [options.after] starts once this settles
   */
  constructor(source, { onReady = () => {}, onTrouble, keeps = false, after = Promise.resolve() }) {
    this.url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    this.onReady = onReady;
    this.onTrouble = onTrouble;
    this.keeps = keeps;
    /** @type {Job[]} */
    this.queue = [];
    /** @type {Job | null} */
    this.running = null;
    this.nextId = 1;
    this.memory = 0;
    this.ready = false;
    /** @type {Worker | null} */
    this.worker = null;
    /** Settles once the module has started the first time. */
    this.started = new Promise((resolve) => {
      this.markStarted = resolve;
    });
    after.then(() => this.start());
  }

  start() {
    const worker = new Worker(this.url);
    this.worker = worker;
    this.ready = false;
    this.memory = 0;
    worker.onmessage = (event) => this.receive(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      this.fail(`the worker stopped: ${event.message || 'unknown error'}`);
    };
  }

  restart() {
    if (!this.worker) return;
    this.worker.terminate();
    this.start();
  }

  /**
   * Queues a request; `handle` receives each reply, the promise settles
   * with the last one ('done', 'failed', 'cancelled').
   * @param {Request} message
   * @param {(reply: Reply) => void} [handle]
   * @returns {Promise<Last>}
   */
  request(message, handle = () => {}) {
    return new Promise((resolve) => {
      this.queue.push({ message: { ...message, id: this.nextId++ }, handle, resolve });
      this.pump();
    });
  }

  pump() {
    if (this.running || !this.ready || !this.worker || this.queue.length === 0) return;
    const job = /** @type {Job} */ (this.queue.shift());
    this.running = job;
    this.worker.postMessage(job.message);
  }

  /** @param {Reply | Start} reply */
  receive(reply) {
    if (reply.kind === 'ready') {
      this.ready = true;
      this.onReady(reply);
      this.markStarted(undefined);
      this.pump();
      return;
    }
    if (reply.kind === 'broken') {
      this.ready = false;
      this.fail(`the library did not start: ${reply.reason}`);
      return;
    }
    const job = this.running;
    if (!job || reply.id !== job.message.id) return;
    job.handle(reply);
    if (reply.kind === 'done' || reply.kind === 'failed') this.finish(reply);
  }

  /** @param {Last} reply */
  finish(reply) {
    const job = /** @type {Job} */ (this.running);
    this.running = null;
    this.memory = 'memory' in reply && reply.memory ? reply.memory : 0;
    if (('broken' in reply && reply.broken) || (!this.keeps && this.memory > kRecycleSize)) this.restart();
    job.resolve(reply);
    this.pump();
  }

  /**
   * Drops every request. The running one can only be stopped by replacing
   * the worker, which also gives back its memory when that grew large.
   * Their promises settle with a 'cancelled' reply.
   */
  cancelAll() {
    if (this.running || this.memory > kRecycleSize) this.restart();
    this.dropAll();
  }

  /** Settles every request, running or queued, with a 'cancelled' reply. */
  dropAll() {
    const dropped = this.running ? [this.running, ...this.queue] : this.queue;
    this.running = null;
    this.queue = [];
    for (const job of dropped) job.resolve({ id: job.message.id, kind: 'cancelled' });
  }

  /**
   * Ends the worker for good; the requests still queued or running settle
   * with a 'cancelled' reply.
   */
  close() {
    this.worker?.terminate();
    this.worker = null;
    this.dropAll();
  }

  /**
   * The worker died: the running request fails, and a new worker takes the queue.
   * @param {string} reason
   */
  fail(reason) {
    if (this.running) {
      /** @type {Last} */
      const reply = { id: this.running.message.id, kind: 'failed', reason, broken: true };
      this.running.handle(reply);
      this.finish(reply);
    } else {
      this.onTrouble(reason);
    }
  }
}
