// A page of the site and its service worker (sw.js, written by the site build): once `ready` comes
// (a program's first frame, the index's load), the page registers the worker, which keeps this
// page, the pages it links to and their files, then the rest of the site; the page then opens with
// no network. document.body.dataset.offline says how much is kept: "page" once this page is served
// by the worker, "site" once the whole site is. The page asks the server for a new build when it
// comes back into view, when the network comes back and every hour (the browser also asks at each
// visit); the worker takes a new build whole, and `updated` is called when it starts serving the
// page (a new build has arrived).
'use strict';

function keepOffline({ready = Promise.resolve(), updated = () => location.reload()} = {}) {
  if (!('serviceWorker' in navigator) || location.protocol === 'file:') return;
  const workers = navigator.serviceWorker;
  let served = workers.controller !== null;
  const kept = (how) => {
    document.body.dataset.offline = how;
  };
  const keepSite = () => workers.controller?.postMessage('keep the site');
  if (served) kept('page');
  workers.addEventListener('controllerchange', () => {
    if (served) updated();
    served = true;
    kept('page');
    keepSite();
  });
  workers.addEventListener('message', ({data}) => {
    if (data === 'site kept') kept('site');
  });
  ready.then(() => workers.register('sw.js')).then((registration) => {
    const check = () => registration.update().catch(() => {});
    addEventListener('online', check);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') check();
    });
    setInterval(check, 3600e3);
    keepSite();
  }, () => {});
}
