// The workers: each runs the library, compiled to WebAssembly, from the
// source the page carries (see worker.js); the page only talks to them.

// A worker whose memory grew past this is replaced once it is idle.
const kRecycleSize = 256 * 1024 * 1024;

// A worker made from the source the page carries, with a queue of requests,
// replaced when a reply says its module may be broken or when its memory grew
// large: after that request, or for a worker that `keeps` what it opened
// between requests, when its requests are cancelled.
class Library {
  constructor(source, onReady, keeps = false) {
    this.url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    this.onReady = onReady;
    this.keeps = keeps;
    this.queue = [];
    this.running = null;
    this.nextId = 1;
    this.memory = 0;
    this.start();
  }

  start() {
    this.worker = new Worker(this.url);
    this.ready = false;
    this.memory = 0;
    this.worker.onmessage = (event) => this.receive(event.data);
    this.worker.onerror = (event) => {
      event.preventDefault();
      this.fail(`the worker stopped: ${event.message || 'unknown error'}`);
    };
  }

  restart() {
    this.worker.terminate();
    this.start();
  }

  // Queues a request; `handle` receives each reply, the promise settles
  // with the last one ('done', 'failed', 'cancelled').
  request(message, handle) {
    return new Promise((resolve) => {
      this.queue.push({ message: { ...message, id: this.nextId++ }, handle, resolve });
      this.pump();
    });
  }

  pump() {
    if (this.running || !this.ready || this.queue.length === 0) return;
    this.running = this.queue.shift();
    this.worker.postMessage(this.running.message);
  }

  receive(reply) {
    if (reply.kind === 'ready') {
      this.ready = true;
      this.onReady(reply);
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

  finish(reply) {
    const job = this.running;
    this.running = null;
    this.memory = reply.memory || 0;
    if (reply.broken || (!this.keeps && this.memory > kRecycleSize)) this.restart();
    job.resolve(reply);
    this.pump();
  }

  // Drops every request. The running one can only be stopped by replacing
  // the worker, which also gives back its memory when that grew large.
  // Their promises settle with a 'cancelled' reply.
  cancelAll() {
    const dropped = this.running ? [this.running, ...this.queue] : this.queue;
    if (this.running || this.memory > kRecycleSize) this.restart();
    this.running = null;
    this.queue = [];
    for (const job of dropped) job.resolve({ id: job.message.id, kind: 'cancelled' });
  }

  // The worker died: the running request fails, and a new worker takes the queue.
  fail(reason) {
    if (this.running) {
      const reply = { id: this.running.message.id, kind: 'failed', reason, broken: true };
      this.running.handle(reply);
      this.finish(reply);
    } else {
      showNotice(reason);
    }
  }
}

