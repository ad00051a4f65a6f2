// The panel host's panel in a browser: the pictures the host sends on the
// WebSocket at /panel drawn into the canvas pixel for pixel, the values
// beside it, and the pointer (mouse, pen or finger) sent back as the
// window's mouse. The messages are described in the host's
// panel_messages.h.
'use strict';
(() => {
  const UPDATE = 1;
  const WHOLE = 2;
  const HOVER = 3;
  // Messages waiting to be drawn past which the page drops them and asks
  // for the whole panel instead.
  const QUEUE_LIMIT = 8;
  const KEPT_TIMES = 4096;

  const canvas = document.getElementById('panel');
  const context = canvas.getContext('2d', { alpha: false, willReadFrequently: true });
  const stateBox = document.getElementById('state');
  const helpBox = document.getElementById('help');
  const valuesBox = document.getElementById('values');
  const updatesBox = document.getElementById('updates');

  // What the page has done, for anyone who asks (the tests and the bench).
  const page = {
    connected: false,
    ready: false,        // a whole panel has been drawn
    cycle: -1,           // the update cycle of the picture shown
    rate: 0,
    messages: 0,
    bytes: 0,
    wholes: 0,
    dropped: 0,
    shown: [],           // the newest [cycle, made (ms since 1970), shown (ms since 1970)]
    help: '',
    cursor: -1,
  };
  window.panelPage = page;

  let socket = null;
  let lines = [];
  let queue = Promise.resolve();
  let waiting = 0;
  let needWhole = true;
  let lastPoint = null;

  function now() { return performance.timeOrigin + performance.now(); }

  function readPicture(buffer) {
    const view = new DataView(buffer);
    let at = 0;
    const u8 = () => view.getUint8(at++);
    const u16 = () => { const v = view.getUint16(at, true); at += 2; return v; };
    const u32 = () => { const v = view.getUint32(at, true); at += 4; return v; };
    const text = () => { const n = u16(); const t = new TextDecoder().decode(new Uint8Array(buffer, at, n)); at += n; return t; };
    const message = { kind: u8() };
    u8();
    message.rate = u16();
    message.cycle = u32();
    message.made = view.getFloat64(at, true); at += 8;
    message.width = u16();
    message.height = u16();
    message.lineCount = u16();
    const sent = u16();
    message.lines = [];
    for (let i = 0; i < sent; ++i) { const index = u16(); message.lines.push([index, text()]); }
    const rects = u16();
    message.rects = [];
    for (let i = 0; i < rects; ++i) message.rects.push([u16(), u16(), u16(), u16()]);
    const length = u32();
    message.pixels = new Uint8Array(buffer, at, length);
    return message;
  }

  function readHover(buffer) {
    const view = new DataView(buffer);
    const length = view.getUint16(8, true);
    return {
      cursor: view.getInt16(2, true),
      help: new TextDecoder().decode(new Uint8Array(buffer, 10, length)),
    };
  }

  // The bytes are written into the decompressor straight from the message:
  // a Blob around them would be handed to the browser's own process and
  // read back, which costs several times the decompression itself.
  async function inflate(bytes) {
    const stream = new DecompressionStream('deflate');
    const writer = stream.writable.getWriter();
    writer.write(bytes).catch(() => {});
    writer.close().catch(() => {});
    return new Uint8Array(await new Response(stream.readable).arrayBuffer());
  }

  // The panel as large as the window lets it be, keeping its shape, with
  // the values beside it when that leaves it larger, else under it.
  function fit() {
    const width = canvas.width;
    const height = canvas.height;
    const view = document.getElementById('view');
    const side = document.getElementById('side');
    const room = Math.max(1, window.innerWidth - 16);
    const tall = Math.max(1, window.innerHeight - 16);
    const beside = Math.min((room - side.offsetWidth - 8) / width, tall / height);
    const under = Math.min(room / width, (tall - side.offsetHeight - 8) / height);
    view.classList.toggle('stacked', under > beside);
    const scale = Math.max(beside, under, 0.05);
    canvas.style.width = (width * scale) + 'px';
    canvas.style.height = (height * scale) + 'px';
  }

  // The lines are laid out anew only when one of them changed; the count
  // of updates, which changes with every picture, at most twice a second.
  let updatesShownAt = 0;
  function showLines(changed) {
    if (changed) valuesBox.textContent = lines.join('\n');
    const at = now();
    if (changed || at - updatesShownAt >= 500) {
      updatesShownAt = at;
      updatesBox.textContent = 'Updates: ' + Math.max(page.cycle, 0) + ' at ' + page.rate + ' Hz';
    }
  }

  async function draw(message) {
    const pixels = await inflate(message.pixels);
    if (message.kind === WHOLE) {
      if (canvas.width !== message.width || canvas.height !== message.height) {
        canvas.width = message.width;
        canvas.height = message.height;
        fit();
      }
      lines = [];
    }
    let from = 0;
    for (const [x, y, width, height] of message.rects) {
      const image = message.kind === WHOLE ? context.createImageData(width, height)
                                           : context.getImageData(x, y, width, height);
      const data = image.data;
      const end = from + width * height * 3;
      if (message.kind === WHOLE) {
        for (let i = 0, p = from; p < end; i += 4, p += 3) {
          data[i] = pixels[p]; data[i + 1] = pixels[p + 1]; data[i + 2] = pixels[p + 2]; data[i + 3] = 255;
        }
      } else {
        for (let i = 0, p = from; p < end; i += 4, p += 3) {
          data[i] ^= pixels[p]; data[i + 1] ^= pixels[p + 1]; data[i + 2] ^= pixels[p + 2];
        }
      }
      context.putImageData(image, x, y);
      from = end;
    }
    lines.length = message.lineCount;
    for (let i = 0; i < lines.length; ++i) if (lines[i] === undefined) lines[i] = '';
    for (const [index, text] of message.lines) if (index < lines.length) lines[index] = text;
    page.cycle = message.cycle;
    page.rate = message.rate;
    if (message.kind === WHOLE) { page.wholes++; page.ready = true; }
    page.shown.push([message.cycle, message.made, now()]);
    if (page.shown.length > KEPT_TIMES) page.shown.splice(0, page.shown.length - KEPT_TIMES);
    showLines(message.kind === WHOLE || message.lines.length > 0);
  }

  function send(text) {
    if (socket && socket.readyState === WebSocket.OPEN) socket.send(text);
  }

  function received(event) {
    const buffer = event.data;
    page.messages++;
    page.bytes += buffer.byteLength;
    const kind = new DataView(buffer).getUint8(0);
    if (kind === HOVER) {
      const hover = readHover(buffer);
      page.help = hover.help;
      page.cursor = hover.cursor;
      helpBox.textContent = 'Help: ' + (hover.help || '-');
      canvas.title = hover.help;
      canvas.classList.toggle('raise', hover.cursor === 1);
      canvas.classList.toggle('lower', hover.cursor === 2);
      return;
    }
    const message = readPicture(buffer);
    if (message.kind === WHOLE) {
      needWhole = false;
    } else if (needWhole || waiting >= QUEUE_LIMIT) {
      // Behind: the updates are dropped until the whole panel comes again.
      page.dropped++;
      if (!needWhole) { needWhole = true; send('resync'); }
      return;
    }
    waiting++;
    queue = queue.then(() => draw(message)).catch((error) => {
      stateBox.textContent = 'Could not draw the panel: ' + error;
    }).finally(() => { waiting--; });
  }

  function connect() {
    const scheme = location.protocol === 'https:' ? 'wss://' : 'ws://';
    socket = new WebSocket(scheme + location.host + '/panel');
    socket.binaryType = 'arraybuffer';
    socket.onopen = () => {
      page.connected = true;
      stateBox.textContent = 'Connected to the panel host at ' + location.host;
      stateBox.classList.remove('lost');
    };
    socket.onmessage = received;
    socket.onclose = () => {
      page.connected = false;
      needWhole = true;
      stateBox.textContent = 'Not connected to the panel host; trying again...';
      stateBox.classList.add('lost');
      setTimeout(connect, 1000);
    };
  }

  // A pointer's place in panel pixels.
  function panelPoint(event) {
    const box = canvas.getBoundingClientRect();
    return [
      Math.floor((event.clientX - box.left) * canvas.width / box.width),
      Math.floor((event.clientY - box.top) * canvas.height / box.height),
    ];
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (!event.isPrimary || event.button !== 0) return;
    event.preventDefault();
    canvas.setPointerCapture(event.pointerId);
    const [x, y] = panelPoint(event);
    send('move ' + x + ' ' + y);
    send('down ' + x + ' ' + y);
  });
  const release = (event) => { if (event.isPrimary) send('up'); };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  canvas.addEventListener('pointermove', (event) => {
    if (!event.isPrimary) return;
    const [x, y] = panelPoint(event);
    if (lastPoint && lastPoint[0] === x && lastPoint[1] === y) return;
    lastPoint = [x, y];
    send('move ' + x + ' ' + y);
  });
  canvas.addEventListener('pointerleave', () => { lastPoint = null; send('move -1 -1'); });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  window.addEventListener('resize', fit);
  // The values take their room only once they come (after the first whole
  // panel was fitted) and may grow later (FlightGear's lines): fitted again.
  new ResizeObserver(fit).observe(document.getElementById('side'));

  connect();
})();
