// sw.js: keeps the page's files in the browser, so that the page loads and works with
// the network off once it has been visited. Each file is fetched afresh whenever the
// network answers, and what came is kept in place of what was: a new build reaches the
// next visit. Only when the network does not answer is the kept file served.
var Kept = 'talven';
var Files = [@TALVEN_KEPT_FILES@];

self.addEventListener('install', function (e) {
  e.waitUntil(caches.open(Kept).then(function (cache) {
    return cache.addAll(Files.map(function (f) { return new Request(f, {cache: 'no-cache'}); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (e) {
  e.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', function (e) {
  var url = new URL(e.request.url);
  if (e.request.method != 'GET' || url.origin != location.origin) return;
  // The page's folder stands for its index.html.
  var key = /\/$/.test(url.pathname) ? new URL('index.html', url).href : url.href;
  e.respondWith(fetch(new Request(url.href, {cache: 'no-cache'})).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(Kept).then(function (cache) { return cache.put(key, copy); });
    }
    return response;
  }, function () {
    return caches.match(key, {ignoreSearch: true}).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
