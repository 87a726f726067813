// Loads the pages of build-wasm-bench/ in the machine's headless Chromium, served from 127.0.0.1,
// and prints what they cost and what the browser gives them:
//   - each program's download (the .wasm and .js raw, gzipped and brotli-compressed);
//   - the bare window, without ASYNCIFY (-O3 and -Os) and with it, loaded RUNS times each in
//     turn, every load in a fresh browser profile (nothing cached): when the .wasm has arrived,
//     when main() starts, the first paint, the first frame on the canvas, and the heap;
//   - the probe: QFileDialog::saveFileContent as a download (name and bytes), a message box by
//     open() with a callback and by exec(), and an exception caught, without and with ASYNCIFY.
// Screenshots go to OUT; so does figures.json.
// With PAGE and VARIANTS, also the program's own page (scripts/wasm.sh build), its start and its
// download whole, with the program as the page has it and as each VARIANTS/NAME/ holds it.
//   node bench/wasm/measure.mjs BUILD OUT [RUNS [PAGE VARIANTS]]
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [build, out, runsText = '5', pageDir, variantsDir] = process.argv.slice(2);
if (!build || !out) {
  console.error('usage: node measure.mjs BUILD OUT [RUNS]');
  process.exit(2);
}
const runs = Number(runsText);
const kWindow = { width: 792, height: 553 };
const kWait = 60_000;  // the longest any one state may take to come, in ms
fs.mkdirSync(out, { recursive: true });
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pinloom-wasm-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));

// The Chromium on PATH (Debian's), or PINLOOM_CHROMIUM.
function chromiumPath() {
  if (process.env.PINLOOM_CHROMIUM) return process.env.PINLOOM_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.svg': 'image/svg+xml' };

// A static server on 127.0.0.1, at a port the system picks, of the file fileOf names for each
// path asked for.
function serveFiles(fileOf) {
  const server = http.createServer((request, response) => {
    const file = fileOf(path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname)));
    if (!fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
                              'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Runs in the page before its own scripts: notes the first draw call on the canvas (Qt's
// compositor drawing the window: the first frame), keeps the WebGL canvas readable to confirm it
// on a later animation frame (at least half of the window's area in pixels that are neither the
// empty screen's dark grey nor black, sampling every 8th pixel), finds the wasm's memory, and
// notes when the loader runs the program.
function instrument(windowArea) {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (!String(type).startsWith('webgl')) return getContext.call(this, type, attributes);
    const gl = getContext.call(this, type, { ...attributes, preserveDrawingBuffer: true });
    for (const draw of ['drawArrays', 'drawElements']) {
      const call = gl[draw];
      gl[draw] = function (...args) {
        if (window.pinloomFirstDraw === undefined) window.pinloomFirstDraw = performance.now();
        return call.apply(this, args);
      };
    }
    return gl;
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (...args) {
    return instantiate.apply(this, args).then((result) => {
      const exports = (result.instance ?? result).exports;
      window.pinloomMemory = Object.values(exports).find((e) => e instanceof WebAssembly.Memory);
      return result;
    });
  };
  const step = 8;
  const probe = document.createElement('canvas');
  function look() {
    // The shell page's loader is a global of its script, not a property of window.
    const status = typeof qtLoader === 'undefined' ? undefined : qtLoader.status;  // eslint-disable-line no-undef
    if (window.pinloomRunning === undefined && status === 'Running') {
      window.pinloomRunning = performance.now();
    }
    const canvas = document.querySelector('canvas#qtcanvas');
    if (window.pinloomFirstDraw !== undefined && canvas) {
      probe.width = Math.floor(canvas.width / step);
      probe.height = Math.floor(canvas.height / step);
      const context = probe.getContext('2d', { willReadFrequently: true });
      context.imageSmoothingEnabled = false;
      context.drawImage(canvas, 0, 0, probe.width, probe.height);
      const d = context.getImageData(0, 0, probe.width, probe.height).data;
      let lit = 0;
      for (let i = 0; i < d.length; i += 4) {
        const grey = d[i] === 0x33 && d[i + 1] === 0x33 && d[i + 2] === 0x33;
        const black = d[i] === 0 && d[i + 1] === 0 && d[i + 2] === 0;
        if (d[i + 3] === 255 && !grey && !black) ++lit;
      }
      if (lit * step * step >= windowArea / 2) {
        window.pinloomSeen = performance.now();
        return;
      }
    }
    requestAnimationFrame(look);
  }
  requestAnimationFrame(look);
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(scratch, 'profile-'));
  const root = process.getuid?.() === 0;
  // Chromium refuses to start as root with its sandbox; anyone else keeps it.
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    chromiumSandbox: !root,
    acceptDownloads: true,
    downloadsPath: path.join(scratch, 'downloads'),
    // Qt for WebAssembly 6.4 shows a top-level window full screen: on a canvas of the window's size.
    viewport: kWindow,
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// The program's "pinloom: WHAT TIME ARGS" lines, as they come. waitFor resolves on the first line
// of that kind (and, if given, with that first argument) from line number `from` on, that has
// come or comes within kWait; problems holds the page's errors and warnings.
function programLog(page) {
  const lines = [];
  const waiting = [];
  const problems = [];
  page.on('console', (message) => {
    const m = /^pinloom: (\S+) ([\d.]+) ?(.*)$/.exec(message.text());
    if (!m) {
      if (message.type() === 'error' || message.type() === 'warning') problems.push(message.text());
      return;
    }
    const line = { what: m[1], time: Number(m[2]), args: m[3].split(' ').filter(Boolean) };
    lines.push(line);
    for (const w of [...waiting]) {
      if (w.matches(line, lines.length - 1)) {
        waiting.splice(waiting.indexOf(w), 1);
        clearTimeout(w.timer);
        w.resolve(line);
      }
    }
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  return {
    lines,
    problems,
    waitFor(what, first, from = 0) {
      const matches = (l, i) => i >= from && l.what === what && (first === undefined || l.args[0] === first);
      const found = lines.find(matches);
      if (found) return Promise.resolve(found);
      return new Promise((resolve, reject) => {
        const w = { matches, resolve };
        w.timer = setTimeout(() => {
          waiting.splice(waiting.indexOf(w), 1);
          reject(new Error(`no "${what}${first ? ' ' + first : ''}" within ${kWait} ms; ` +
                           `console: ${problems.slice(-5).join(' | ')}`));
        }, kWait);
        waiting.push(w);
      });
    },
  };
}

async function open(context, url) {
  const page = await context.newPage();
  await page.addInitScript(instrument, kWindow.width * kWindow.height);
  const log = programLog(page);
  await page.goto(url);
  return { page, log };
}

// Clicks the middle of the widget the program placed under that object name (its newest place
// from line number `from` on).
async function clickWidget(page, log, name, from = 0) {
  await log.waitFor('widget', name, from);
  const places = log.lines.filter((l, i) => i >= from && l.what === 'widget' && l.args[0] === name);
  const [x, y, w, h] = places[places.length - 1].args.slice(1).map(Number);
  const canvas = await page.locator('canvas#qtcanvas').boundingBox();
  await page.mouse.click(canvas.x + x + w / 2, canvas.y + y + h / 2);
}

function sizes(dir, name) {
  const figures = {};
  for (const ext of ['wasm', 'js']) {
    const bytes = fs.readFileSync(path.join(dir, `${name}.${ext}`));
    figures[ext] = {
      raw: bytes.length,
      gzip: zlib.gzipSync(bytes, { level: 9 }).length,
      brotli: zlib.brotliCompressSync(bytes, {
        params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length,
    };
  }
  return figures;
}

async function startOnce(base, name) {
  const context = await launch();
  try {
    const { page, log } = await open(context, `${base}/${name}/${name}.html`);
    await page.waitForFunction(() => window.pinloomSeen !== undefined, null,
                               { timeout: kWait, polling: 'raf' });
    const main = await log.waitFor('main');
    const painted = await log.waitFor('painted');
    const heap = await log.waitFor('heap', 'shown');
    const timings = await page.evaluate((wasm) => ({
      firstFrame: window.pinloomFirstDraw,
      seen: window.pinloomSeen,
      running: window.pinloomRunning,
      wasmArrived: performance.getEntriesByType('resource').find((e) => e.name.endsWith(wasm))
        ?.responseEnd,
      memory: window.pinloomMemory?.buffer.byteLength,
    }), `${name}.wasm`);
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const jsHeap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    return { ...timings, main: main.time, painted: painted.time, mallocBytes: Number(heap.args[1]),
             jsHeap, page, context };
  } catch (e) {
    await context.close();
    throw e;
  }
}

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

async function measureStarts(base, names) {
  const samples = Object.fromEntries(names.map((n) => [n, []]));
  for (let run = 0; run < runs; ++run) {
    for (const name of names) {
      const s = await startOnce(base, name);
      if (run === 0) await s.page.screenshot({ path: path.join(out, `${name}.png`) });
      await s.context.close();
      delete s.page;
      delete s.context;
      samples[name].push(s);
    }
  }
  const summary = {};
  for (const name of names) {
    summary[name] = {};
    for (const key of Object.keys(samples[name][0])) {
      const values = samples[name].map((s) => s[key]).filter((v) => v !== undefined);
      summary[name][key] = { median: median(values), min: Math.min(...values),
                             max: Math.max(...values) };
    }
  }
  return summary;
}

// What the probe page does with each action, in one load: the download, open(), an exception,
// and last exec(), which ends the program where it has no ASYNCIFY.
async function probe(base, name, asyncify) {
  const results = {};
  const context = await launch();
  try {
    const { page, log } = await open(context, `${base}/${name}/${name}.html`);
    await page.waitForFunction(() => window.pinloomSeen !== undefined, null,
                               { timeout: kWait, polling: 'raf' });
    const expected = Buffer.concat([Buffer.from([...Array(256).keys()]), Buffer.from('\r\n')]);
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: kWait }),
                                          clickWidget(page, log, 'save')]);
    const got = fs.readFileSync(await download.path());
    results.download = { name: download.suggestedFilename(), bytes: got.length,
                         exact: got.equals(expected) };

    await clickWidget(page, log, 'open');
    await log.waitFor('box-shown', 'open');
    const returned = await log.waitFor('open-returned');
    await page.screenshot({ path: path.join(out, `${name}-open.png`) });
    await clickWidget(page, log, 'ok');
    const finished = await log.waitFor('open-finished');
    results.open = { returnedBeforeAnswer: returned.time < finished.time, result: finished.args[0] };

    await clickWidget(page, log, 'throw');
    results.exception = (await log.waitFor('caught')).args.join(' ');
    results.mallocBytes = { shown: Number((await log.waitFor('heap', 'shown')).args[1]),
                            afterOpen: Number((await log.waitFor('heap', 'open')).args[1]) };

    // exec(): the box, its answer, and whether exec() returned with it (its line would come
    // before the exception's, which the next click asks for) and the program still answers.
    const mark = log.lines.length;
    const problemsBefore = log.problems.length;
    await clickWidget(page, log, 'exec');
    await log.waitFor('box-shown', 'exec', mark);
    await page.screenshot({ path: path.join(out, `${name}-exec.png`) });
    await clickWidget(page, log, 'ok', mark);
    if (asyncify) await log.waitFor('exec-returned', undefined, mark);
    await clickWidget(page, log, 'throw');
    await log.waitFor('caught', undefined, mark);
    const execReturned = log.lines.find((l, i) => i >= mark && l.what === 'exec-returned');
    results.exec = { returned: execReturned?.args[0] ?? 'never', answersAfter: true,
                     pageSaid: log.problems.slice(problemsBefore) };
    if (execReturned) {
      results.mallocBytes.afterExec = Number((await log.waitFor('heap', 'exec', mark)).args[1]);
    }
  } finally {
    await context.close();
  }
  return results;
}

// The build folder's files.
function serve(root) {
  return serveFiles((name) => path.join(root, name));
}

// The page with the program of VARIANTS/NAME (or the page's own, for "page").
function servePage(variant) {
  return serveFiles((name) => {
    const own = variant !== 'page' && ['/pinloom.js', '/pinloom.wasm'].includes(name);
    return path.join(own ? path.join(variantsDir, variant) : pageDir, name);
  });
}

// What the page downloads: every file the browser asked for, raw and gzipped (level 9).
function pageDownload(page, variant) {
  const files = {};
  for (const name of page.fetched) {
    const own = variant !== 'page' && ['pinloom.js', 'pinloom.wasm'].includes(name);
    const bytes = fs.readFileSync(path.join(own ? path.join(variantsDir, variant) : pageDir, name));
    files[name] = { raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  }
  return files;
}

async function pageStartOnce(variant) {
  const server = await servePage(variant);
  const context = await launch();
  try {
    const page = await context.newPage();
    await page.addInitScript(instrument, kWindow.width * kWindow.height);
    const fetched = [];
    page.on('requestfinished', (r) => fetched.push(new URL(r.url()).pathname.slice(1)));
    await page.goto(`http://127.0.0.1:${server.address().port}/pinloom.html`);
    await page.waitForFunction(() => window.pinloomSeen !== undefined, null,
                               { timeout: kWait, polling: 'raf' });
    const timings = await page.evaluate(() => ({
      firstFrame: window.pinloomFirstDraw,
      seen: window.pinloomSeen,
      running: window.pinloomRunning,
      wasmArrived: performance.getEntriesByType('resource').find((e) => e.name.endsWith('pinloom.wasm'))
        ?.responseEnd,
      memory: window.pinloomMemory?.buffer.byteLength,
    }));
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const { metrics } = await cdp.send('Performance.getMetrics');
    const jsHeap = metrics.find((m) => m.name === 'JSHeapUsedSize').value;
    return { timings: { ...timings, jsHeap }, fetched };
  } finally {
    await context.close().catch(() => {});
    server.close();
  }
}

async function measurePage(variants) {
  const samples = Object.fromEntries(variants.map((v) => [v, []]));
  const download = {};
  for (let run = 0; run < runs; ++run) {
    for (const variant of variants) {
      const s = await pageStartOnce(variant);
      if (run === 0) download[variant] = pageDownload({ fetched: [...new Set(s.fetched)] }, variant);
      samples[variant].push(s.timings);
    }
  }
  const summary = {};
  for (const variant of variants) {
    summary[variant] = { download: download[variant] };
    for (const key of Object.keys(samples[variant][0])) {
      const values = samples[variant].map((s) => s[key]).filter((v) => v !== undefined);
      summary[variant][key] = { median: median(values), min: Math.min(...values), max: Math.max(...values) };
    }
  }
  return summary;
}

const server = await serve(path.resolve(build));
const base = `http://127.0.0.1:${server.address().port}`;
const figures = { sizes: {}, start: {}, probe: {} };
try {
  for (const name of ['bare_window', 'bare_window_os', 'bare_window_asyncify', 'dialog_probe',
                      'dialog_probe_asyncify']) {
    figures.sizes[name] = sizes(path.join(build, name), name);
  }
  figures.start = await measureStarts(base, ['bare_window', 'bare_window_os', 'bare_window_asyncify']);
  if (pageDir) figures.page = await measurePage(['page', 'no_asyncify', 'asyncify_os']);
  figures.probe.dialog_probe = await probe(base, 'dialog_probe', false);
  figures.probe.dialog_probe_asyncify = await probe(base, 'dialog_probe_asyncify', true);
} finally {
  server.close();
}
fs.writeFileSync(path.join(out, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');

const mib = (b) => (b / 1048576).toFixed(2) + ' MiB';
for (const [name, s] of Object.entries(figures.sizes)) {
  console.log(`${name}: wasm ${mib(s.wasm.raw)} raw, ${mib(s.wasm.gzip)} gzip, ` +
              `${mib(s.wasm.brotli)} brotli; js ${(s.js.raw / 1024).toFixed(0)} KiB`);
}
for (const [name, s] of Object.entries(figures.start)) {
  const ms = (k) => `${s[k].median.toFixed(0)} ms (${s[k].min.toFixed(0)}-${s[k].max.toFixed(0)})`;
  console.log(`${name}, median of ${runs}: wasm arrived ${ms('wasmArrived')}, loader running ` +
              `${ms('running')}, main ${ms('main')}, ` +
              `painted ${ms('painted')}, first frame ${ms('firstFrame')} (seen ${ms('seen')}); malloc ` +
              `${mib(s.mallocBytes.median)}, wasm memory ${mib(s.memory.median)}, JS heap ` +
              `${mib(s.jsHeap.median)}`);
}
for (const [variant, s] of Object.entries(figures.page ?? {})) {
  const ms = (k) => `${s[k].median.toFixed(0)} ms (${s[k].min.toFixed(0)}-${s[k].max.toFixed(0)})`;
  const total = (k) => Object.values(s.download).reduce((sum, f) => sum + f[k], 0);
  console.log(`page with ${variant}, median of ${runs}: wasm ${mib(s.download['pinloom.wasm'].raw)} raw, ` +
              `${mib(s.download['pinloom.wasm'].gzip)} gzip; whole download ${mib(total('raw'))} raw, ` +
              `${mib(total('gzip'))} gzip (${Object.keys(s.download).length} files); wasm arrived ` +
              `${ms('wasmArrived')}, first frame ${ms('firstFrame')} (seen ${ms('seen')}); wasm memory ` +
              `${mib(s.memory.median)}, JS heap ${mib(s.jsHeap.median)}`);
}
for (const [name, p] of Object.entries(figures.probe)) console.log(name, JSON.stringify(p));
const a = figures.probe.dialog_probe_asyncify;
const plain = figures.probe.dialog_probe;
const ok = [plain, a].every((p) => p.download.exact && p.download.name === 'VOVEda.src' &&
                                   p.open.result === '1024' && p.open.returnedBeforeAnswer &&
                                   p.exception === 'thrown' && p.exec.answersAfter) &&
           a.exec.returned === '1024';
console.log(ok ? 'probe: as expected' : 'probe: NOT as expected');
process.exit(ok ? 0 : 1);
