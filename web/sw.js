// Keeps one build of the game for play without a network. The build writes
// this file's list: every file of the page with its SHA-256, and the build's
// name, a hash of them all, which names this worker's cache. A new build is
// a new worker: the browser fetches it on a visit, it fetches and checks the
// new files into a cache of its own, takes over at once (a page that plays
// has its build in memory; one still loading loads again, see page.js), and
// drops the caches of older builds.
'use strict';

const BUILD = '@FLOPYARD_BUILD@';
const FILES = @FLOPYARD_FILES@;
const CACHE = 'flopyard-' + BUILD;

function hex(buffer) {
    return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// Every file, checked against the build's hash: a server caught halfway
// through an update fails the install, which the browser tries again at a
// later visit, rather than keep a page whose parts do not fit.
async function fetchBuild() {
    const cache = await caches.open(CACHE);
    await Promise.all(
        Object.entries(FILES).map(async ([name, sha256]) => {
            // Revalidated: what the page has just fetched comes from the
            // browser's cache when the server says it has not changed.
            const response = await fetch(name, { cache: 'no-cache' });
            if (!response.ok) throw new Error(`${name}: ${response.status}`);
            const body = await response.clone().arrayBuffer();
            const got = hex(await crypto.subtle.digest('SHA-256', body));
            if (got !== sha256) throw new Error(`${name} is not of build ${BUILD}`);
            await cache.put(name, response);
        }),
    );
}

self.addEventListener('install', (event) => {
    event.waitUntil(fetchBuild().then(() => self.skipWaiting(), async (e) => {
        await caches.delete(CACHE);
        throw e;
    }));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(
        caches.keys().then((keys) =>
            Promise.all(keys.filter((k) => k.startsWith('flopyard-') && k !== CACHE).map((k) => caches.delete(k))),
        ),
    );
});

// The build's files come from the cache, whatever the query (the page's
// address carries the game's options); anything else goes to the network.
self.addEventListener('fetch', (event) => {
    const request = event.request;
    if (request.method !== 'GET') return;
    const url = new URL(request.url);
    const scope = new URL(self.registration.scope);
    if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
    let name = url.pathname.slice(scope.pathname.length);
    if (name === '' && request.mode === 'navigate') name = 'index.html';
    if (!Object.hasOwn(FILES, name)) return;
    event.respondWith(
        caches.open(CACHE).then((cache) => cache.match(name)).then((hit) => hit || fetch(request)),
    );
});
