// @ts-check
// The desktop bridge: inside the desktop program's movie host (host=qt) the
// runtime talks to the program over QWebChannel. The program calls
// window.leaflineMovie.callFunction(invokeXml) and gets the answer text back at
// once; the runtime's own calls (events such as "de_complete") go to the host
// object's flashCall slot as invoke requests.
import { parseInvoke, buildInvoke, encodeValue } from '../core/invoke.js';
import { loadScript } from '../core/loader.js';

export function createBridge(hostKind) {
  const handlers = new Map();
  const queue = [];
  let host = null;
  const movie = {
    events: [],
    callFunction(requestXml) {
      const req = parseInvoke(String(requestXml || ''));
      if (!req || !req.name) return '';
      const fn = handlers.get(req.name);
      if (!fn) return '';
      try {
        return encodeValue(fn(req.args));
      } catch (e) {
        return '';
      }
    },
  };
  globalThis.leaflineMovie = movie;

  function send(name, args = []) {
    const xml = buildInvoke(name, args);
    movie.events.push(xml);
    if (host) host.flashCall(xml);
    else queue.push(xml);
    try {
      window.dispatchEvent(new CustomEvent('leafline-event', { detail: xml }));
    } catch {
      /* no DOM */
    }
  }

  if (hostKind === 'qt') {
    (async () => {
      // Both come from the movie host: qt from the web engine, QWebChannel from its script.
      const scope = /** @type {any} */ (globalThis);
      if (!scope.QWebChannel) await loadScript('qrc:///qtwebchannel/qwebchannel.js');
      if (!scope.QWebChannel || !scope.qt) return;
      new scope.QWebChannel(scope.qt.webChannelTransport, (channel) => {
        host = channel.objects.leaflineHost || null;
        if (host) for (const xml of queue.splice(0)) host.flashCall(xml);
      });
    })();
  }

  return {
    on(name, fn) {
      handlers.set(name, fn);
    },
    send,
    movie,
  };
}
