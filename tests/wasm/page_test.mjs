// The page in the machine's Chromium, headless, served from 127.0.0.1: the window appears at its
// size in the middle of the page; 汇编语言 and C 语言 show the golden programs in the message
// window and 另存为... downloads their exact bytes under the proposed name; a refused entry shows
// its message box, in Qt's Chinese; 关于 shows the About text. Screenshots of each step go to OUT.
//   node page_test.mjs --modules NODE_MODULES --page PAGE --program PROGRAM --golden GOLDEN
//                      --version VERSION --out OUT
// PAGE is the page's folder; PROGRAM holds the test's pinloom.js and .wasm (with page_hook.cpp),
// served in place of the page's own.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['modules', 'page', 'program', 'golden', 'version', 'out']) {
  if (!args[name]) {
    console.error(`page_test.mjs: --${name} is missing`);
    process.exit(2);
  }
}
const { chromium } = await import(path.join(args.modules, 'playwright-core', 'index.mjs'));
const kWindow = { width: 792, height: 553 };
const kViewport = { width: 1024, height: 720 };
const kWait = 60_000;  // the longest any one state may take to come, in ms

fs.rmSync(args.out, { recursive: true, force: true });
fs.mkdirSync(args.out, { recursive: true });
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'pinloom-page-'));
process.on('exit', () => fs.rmSync(scratch, { recursive: true, force: true }));
// Playwright's own temporary files (downloads, artifacts) go there too.
process.env.TMPDIR = scratch;

const kTypes = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.png': 'image/png', '.ttf': 'font/ttf' };

// A static server of the page on 127.0.0.1, the test's program (its .js and .wasm) in place of
// the page's.
function serve() {
  const server = http.createServer((request, response) => {
    const name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const root = ['/pinloom.js', '/pinloom.wasm'].includes(name) ? args.program : args.page;
    const file = path.join(root, name);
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

async function launch() {
  const home = path.join(scratch, 'home');
  fs.mkdirSync(home);
  return chromium.launchPersistentContext(path.join(scratch, 'profile'), {
    executablePath: process.env.PINLOOM_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    // Chromium refuses to start as root with its sandbox; anyone else keeps it.
    chromiumSandbox: process.getuid() !== 0,
    acceptDownloads: true,
    downloadsPath: path.join(scratch, 'downloads'),
    viewport: kViewport,
    // Whatever the browser writes of its own stays in the test's folder.
    env: { ...process.env, HOME: home, XDG_CONFIG_HOME: home, XDG_CACHE_HOME: home, TMPDIR: scratch },
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

let passed = 0;
function check(ok, what) {
  if (!ok) throw new Error(`FAILED: ${what}`);
  console.log(`ok ${++passed} - ${what}`);
}

// The program's visible widgets, as page_hook.cpp lists them; none before the program runs.
async function widgets(page) {
  return page.evaluate(() => {
    // The page's own global, set once the loader has made the module.
    const module = typeof pinloomModule === 'undefined' ? undefined : pinloomModule;  // eslint-disable-line no-undef
    if (!module || !module.pinloomListWidgets) return [];
    module.pinloomListWidgets();
    return JSON.parse(globalThis.pinloomWidgets);
  });
}

// Waits, frame by frame and at most kWait, for `found` to give something for the widgets (or for
// what `read` reads of the page).
async function waitFor(page, what, found, read = widgets) {
  const deadline = Date.now() + kWait;
  for (;;) {
    const result = found(await read(page));
    if (result) return result;
    if (Date.now() > deadline) throw new Error(`FAILED: no ${what} within ${kWait} ms`);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
}

// The browser's save picker as the page sees it, standing in for the user's choice: it takes the
// proposed name and keeps what the program writes into the file.
function standInSavePicker() {
  window.pinloomPicked = [];
  window.showSaveFilePicker = async (options) => {
    const file = { name: options?.suggestedName, bytes: [], closed: false };
    window.pinloomPicked.push(file);
    return {
      createWritable: async () => ({
        write: async (chunk) => { file.bytes.push(...new Uint8Array(chunk)); },
        close: async () => { file.closed = true; },
      }),
    };
  };
}

const modalBox = (all) => all.find((w) => w.title !== undefined && w.modal);
const noModalBox = (all) => all.length > 0 && !modalBox(all);
const byText = (cls, text) => (all) => all.find((w) => w.class === cls && w.text === text);
const memo = (all) => all.find((w) => w.name === 'MemoDisplay');

// Qt's screen coordinates are the page's.
async function click(page, widget) {
  await page.mouse.click(widget.x + widget.width / 2, widget.y + widget.height / 2);
}

async function clickButton(page, text) {
  const button = await waitFor(page, `enabled button ${text}`,
                               (all) => noModalBox(all) && all.find((w) => w.class === 'QPushButton' &&
                                                                   w.text === text && w.enabled));
  await click(page, button);
}

async function screenshot(page, name) {
  await page.screenshot({ path: path.join(args.out, `${name}.png`) });
}

const golden = (name) => fs.readFileSync(path.join(args.golden, name));
// The golden program as the message window shows it: the GBK bytes read as text, one line a line.
const shown = (bytes) => new TextDecoder('gbk').decode(bytes).replace(/\r\n/g, '\n');

// Generates a program, compares the message window with it and saves it: through the browser's
// save picker (PICKER), or as a download.
async function generateAndSave(page, button, file, proposed, picker) {
  const before = memo(await widgets(page)).plainText;
  await clickButton(page, button);
  const want = shown(golden(file));
  const text = (await waitFor(page, `a new text in the message window after ${button}`,
                              (all) => memo(all)?.plainText !== before && memo(all))).plainText;
  check(text === want, `${button} shows tests/golden/${file} in the message window`);
  await screenshot(page, path.basename(file).replace('.', '-'));
  let bytes;
  if (picker) {
    const earlier = await page.evaluate(() => pinloomPicked.length);  // eslint-disable-line no-undef
    await clickButton(page, '另存为...');
    const picked = await waitFor(page, 'the picked file written and closed', (f) => f?.closed && f,
                                 (p) => p.evaluate((n) => pinloomPicked[n], earlier));  // eslint-disable-line no-undef
    check(picked.name === proposed, `另存为... after ${button} offers ${proposed} in the browser's save picker (${picked.name})`);
    bytes = Buffer.from(picked.bytes);
  } else {
    const [download] = await Promise.all([page.waitForEvent('download', { timeout: kWait }),
                                          clickButton(page, '另存为...')]);
    check(download.suggestedFilename() === proposed,
          `另存为... after ${button} downloads ${proposed} (${download.suggestedFilename()})`);
    bytes = fs.readFileSync(await download.path());
  }
  check(bytes.equals(golden(file)), `the saved file is tests/golden/${file} byte for byte (${bytes.length} bytes)`);
}

const server = await serve();
const url = `http://127.0.0.1:${server.address().port}/pinloom.html`;
const context = await launch();
const problems = [];
try {
  await context.addInitScript(standInSavePicker);
  const page = await context.newPage();
  page.on('pageerror', (error) => problems.push(String(error)));
  page.on('console', (message) => {
    if (message.text().startsWith('pinloom:')) problems.push(message.text());
  });
  await page.goto(url);

  const form = await waitFor(page, 'window titled Pinloom',
                             (all) => all.find((w) => w.title === 'Pinloom' && !w.modal && w.active));
  check(form.width === kWindow.width && form.height === kWindow.height,
        `the window is ${kWindow.width} x ${kWindow.height} (${form.width} x ${form.height})`);
  // The element Qt shows the program in: a canvas for Qt 6.4's loader, a container from 6.6 on.
  const canvas = await page.locator('#pinloom > .screen').boundingBox();
  check(canvas.width === kWindow.width && canvas.height === kWindow.height &&
        Math.abs(canvas.x - (kViewport.width - kWindow.width) / 2) <= 1 &&
        Math.abs(canvas.y - (kViewport.height - kWindow.height) / 2) <= 1,
        `the canvas is the window's size, in the middle of the page (${JSON.stringify(canvas)})`);
  // Qt's screen is the canvas, placed where the canvas is on the page.
  check(Math.abs(form.x - canvas.x) <= 1 && Math.abs(form.y - canvas.y) <= 1,
        `the window fills the canvas (at ${form.x}, ${form.y})`);
  check(await page.title() === 'Pinloom', 'the page is titled Pinloom');
  // Which loader the page starts the program with (Qt 6.6 on: qtLoad), and whether the browser
  // has the File System Access pickers.
  const loader = await page.evaluate(() => ({ qtLoad: typeof qtLoad === 'function',  // eslint-disable-line no-undef
                                              picker: typeof showOpenFilePicker === 'function' }));
  const icons = await page.evaluate(() => Promise.all(
    [...document.querySelectorAll('link[rel=icon]')].map((l) => fetch(l.href).then((r) => r.status))));
  check(icons.length > 0 && icons.every((s) => s === 200), `the page's icons are served (${icons})`);
  const buttons = (await widgets(page)).filter((w) => w.class === 'QPushButton' && w.window === form.window)
    .map((w) => `${w.text}${w.enabled ? '' : ' (off)'}`);
  check(JSON.stringify(buttons.sort()) ===
        JSON.stringify(['C 语言', '汇编语言', '转换大写 (off)', '另存为... (off)', '关于', '退出'].sort()),
        `the window's buttons, 转换大写 and 另存为... off (${buttons})`);
  await screenshot(page, 'window');
  const heap = async () => (await page.evaluate(() => pinloomModule.pinloomHeapInUse() / 1048576)).toFixed(2);  // eslint-disable-line no-undef
  console.log(`# heap in use once the window is shown: ${await heap()} MiB`);

  // What a screen reader gets: Chromium's accessibility tree holds the page's one picture, the
  // canvas with the page's words, and nothing of the window's controls. Qt's loader from 6.6 on
  // (qtLoad) adds its own button that would open Qt's accessibility; it stays as Qt puts it.
  const cdp = await context.newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  const named = nodes.filter((n) => !n.ignored && n.name?.value).map((n) => `${n.role?.value}: ${n.name.value}`);
  console.log(`# accessibility tree: ${JSON.stringify(named)}`);
  const qtsButton = loader.qtLoad
    ? ['button', 'StaticText', 'InlineTextBox'].map((role) => `${role}: Enable Screen Reader`) : [];
  check(named[0] === 'RootWebArea: Pinloom' && /^image: Pinloom 窗口/.test(named[1]) &&
        JSON.stringify(named.slice(2)) === JSON.stringify(qtsButton),
        `a screen reader gets the page and its canvas, named, and no control (${qtsButton.length ? "but Qt's button" : 'nothing else'})`);

  // Qt from 6.6 on saves through the browser's save picker where the browser has one; Qt 6.4
  // always downloads.
  const picker = loader.qtLoad && loader.picker;
  await generateAndSave(page, '汇编语言', 'default.src', 'VOVEda.src', picker);
  await generateAndSave(page, 'C 语言', 'default.c', 'VOVEda.c', picker);

  // A count above its range: the message box says so, with Qt's Chinese button, and the field
  // takes the highest count once the box is answered.
  const field = await waitFor(page, 'field EditT0Cnt', (all) => all.find((w) => w.name === 'EditT0Cnt'));
  await click(page, field);
  await page.keyboard.type('256');
  const box = await waitFor(page, 'message box', modalBox);
  const all = await widgets(page);
  const inBox = all.filter((w) => w.window === box.window);
  // Named after the program as started, as on the desktop: the page starts it as "pinloom".
  check(box.title === 'pinloom', `the message box is titled pinloom (${box.title})`);
  check(inBox.some((w) => w.class === 'QLabel' && w.text === '取值范围：0~255'),
        'the message box says 取值范围：0~255');
  const ok = inBox.find((w) => w.class === 'QPushButton');
  check(ok?.text === '确定', `its button is Qt's Chinese 确定 (${ok?.text})`);
  await screenshot(page, 'refused');
  await click(page, ok);
  await waitFor(page, 'the message box to close', noModalBox);
  // The handler goes on once exec() has returned, a turn of the browser's loop after the close.
  const held = await waitFor(page, 'field EditT0Cnt to hold 255',
                            (a) => a.find((w) => w.name === 'EditT0Cnt' && w.text === '255'));
  check(held.enabled, 'the field then holds 255');

  await clickButton(page, '关于');
  const about = (await waitFor(page, 'the About text in the message window',
                               (a) => memo(a)?.plainText.includes('★Pinloom★') && memo(a))).plainText;
  const lines = about.split('\n');
  const short = args.version.split('.').slice(0, 2).join('.');
  check(['★Pinloom★', 'S3F9454 初始化程序生成器', `版本 ${short}`, '☆Pinloom 开发组☆'].every((l) => lines.includes(l)),
        `关于 shows the About text (${JSON.stringify(lines.filter(Boolean).slice(0, 3))}...)`);
  await screenshot(page, 'about');
  console.log(`# heap in use at the end: ${await heap()} MiB`);
  check(problems.length === 0, `the page reported no error (${problems.join(' | ')})`);
} finally {
  await context.close();
  server.close();
}
console.log(`${passed} passed, 0 failed`);
