'use strict';
// Keeps one whole version of the game (page, module, package, icons) so that
// it starts with no network. make-worker.py writes the version and its files
// in (and the version into the page); a new version is a new worker, which
// fills its own cache beside the old one and takes over only when a page
// starting up asks it to; a page finding a worker of another version than
// its own starts again, so a page of one version never meets a package of
// another. The old caches go once the new version is active.
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'brindlemoor-' + VERSION;
const PREFIX = 'brindlemoor-';

self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated, not downloaded again: the page has just fetched them.
    await cache.addAll(FILES.map(file => new Request(file, {cache: 'no-cache'})));
    // The server may have moved on while this worker was fetched: a cache
    // holding another version's package is not installed.
    const manifest = await (await cache.match('package.json')).json();
    if (!FILES.includes(manifest.pack)) {
      await caches.delete(CACHE);
      throw new Error('the site changed while its files were kept');
    }
  })());
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// A page asks a waiting worker to take over, and its own worker for its
// version (to tell a page of another version, which then starts again).
self.addEventListener('message', event => {
  if (event.data === 'take-over') event.waitUntil(self.skipWaiting());
  if (event.data === 'version' && event.ports[0]) event.ports[0].postMessage(VERSION);
});

// The version's own files from its cache; everything else (the game's
// server, test scripts) from the network as ever.
self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const file = request.mode === 'navigate' && url.pathname === scope.pathname ? 'index.html'
                                                                               : url.pathname.substring(scope.pathname.length);
  if (!FILES.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const kept = await cache.match(file);
    return kept || fetch(request);
  })());
});
