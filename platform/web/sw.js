// Keeps the files of one build of the pages, so that a page once opened
// works without the network. scripts/build-web fills in the build's
// version (a hash of its files) and the list of them.
//
// The network comes first: a new build is what the next visit gets, and the
// kept copy is brought up to date with every file fetched. Only when the
// network fails is the kept copy served.
const VERSION = '@VERSION@';
const FILES = [@FILES@];
const CACHE = `velkora-${VERSION}`;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
                      .then(cache => cache.addAll(FILES.map(f => new Request(f, {cache: 'reload'}))))
                      .then(() => self.skipWaiting()));
});

// The copies of older builds go.
self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
                      .then(keys => Promise.all(keys.filter(k => k.startsWith('velkora-') && k !== CACHE)
                                                    .map(k => caches.delete(k))))
                      .then(() => self.clients.claim()));
});

// A page's address may carry the program's options (?arg=...): the file is
// the same whatever follows the "?".
const kept = request => new URL(request.url).pathname;

// Asked of the server again, not of the HTTP cache: the server's answers
// carry no lifetime, so the HTTP cache would guess one and might hand back
// an older build. The page gets the answer at once; the copy is kept while
// it reads it.
async function fromNetwork(event) {
  const request = event.request;
  const response = await fetch(request.url, {cache: 'no-cache', credentials: 'same-origin'});
  if (response.ok && response.status === 200) {
    const copy = response.clone();
    event.waitUntil(caches.open(CACHE).then(cache => cache.put(kept(request), copy)));
  }
  return response;
}
async function fromCache(request, failure) {
  const cache = await caches.open(CACHE);
  const response = await cache.match(kept(request));
  if (!response) throw failure;
  return response;
}

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(fromNetwork(event).catch(e => fromCache(request, e)));
});
