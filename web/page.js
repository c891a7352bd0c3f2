// The page around the game: hands the address's query to the game as its
// options, shows loading and failure, lets sound start at the first
// gesture, keeps the game for play without a network (sw.js), and offers
// the hooks that tools and tests call:
//   Module.flopyardDump()       the state dump, the same JSON text as --dump
//   Module.flopyardFrameTimes() {frames, lastMs, meanMs, p95Ms, maxMs}: the
//                               game's own work per frame, the browser's
//                               drawing left out
//   Module.flopyardPlatform()   "android" or "desktop", as chosen at start-up
//   Module.flopyardMemory()     {memoryBytes, heapBytes}: the module's memory
//                               (it only grows) and the allocator's break in it
//   Module.firstFrameMs         when the first frame was done, in ms since
//                               navigation began
'use strict';

(function () {
    var canvas = document.getElementById('canvas');
    var status = document.getElementById('status');

    function show(text) {
        document.body.dataset.state = 'stopped';
        status.textContent = text;
    }

    // ?scene=Match3&platform=android&seed=4 → --scene Match3 --platform android --seed 4
    var args = [];
    new URLSearchParams(window.location.search).forEach(function (value, key) {
        args.push('--' + key);
        if (value !== '') args.push(value);
    });

    function text(pointer) {
        return Module.UTF8ToString(pointer);
    }

    window.Module = {
        canvas: canvas,
        arguments: args,
        print: function (line) { console.log(line); },
        printErr: function (line) { console.error(line); },
        onAbort: function (what) { show('The game stopped: ' + what); },
        onExit: function (code) { if (code !== 0) show('The game could not start (' + code + ').'); },
        onStopped: function () { show('Flopyard has stopped. Reload the page to play again.'); },
        onFirstFrame: function (ms) {
            Module.firstFrameMs = ms;
            document.body.dataset.state = 'running';
            keepForOffline();
        },
        flopyardDump: function () { return text(Module._fy_dump()); },
        flopyardFrameTimes: function () { return JSON.parse(text(Module._fy_frame_times())); },
        flopyardPlatform: function () { return text(Module._fy_platform()); },
        flopyardMemory: function () {
            return { memoryBytes: Module.HEAP8.buffer.byteLength, heapBytes: Module._sbrk(0) >>> 0 };
        },
    };

    // Browsers keep an audio context silent until a gesture. The game opens
    // its sound device at start-up; the first touch, click or key lets it
    // play. Touch starts do not count as gestures, touch ends do. A phone's
    // browser may stop the sound again later (a call, another app in front):
    // the next gesture after that starts it again.
    var gestures = ['pointerup', 'touchend', 'mousedown', 'keydown'];
    function resumeAudio() {
        var sdl = Module.SDL2;
        var context = sdl && sdl.audioContext;
        if (context && context.state !== 'running' && context.state !== 'closed') context.resume();
    }
    gestures.forEach(function (name) { document.addEventListener(name, resumeAudio, true); });

    // A long press or a right click belongs to the game, not to a menu.
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    window.addEventListener('error', function (e) { show('The game stopped: ' + e.message); });

    // The service worker keeps this build's files, so that the game starts
    // with no network after one visit. It is registered once the game runs,
    // so that its own download does not slow the first start; at every start
    // after that, the page asks it to look for a new build (the browser's
    // own look at a visit may come later). A new build is fetched in the
    // background and takes over as soon as it has every file (sw.js): the
    // game that plays has all it needs in memory by its first frame, and the
    // next load is the new build's. Should the new build take over while
    // this page is still loading the game, the page loads itself once more,
    // so that the page and the module always come from the same build.
    //
    // (The take-over used to wait for the next load to ask for it. On a
    // slow machine a busy page starves the browser's work on workers, and a
    // take-over asked for at load time sometimes never came: the page then
    // played the old build load after load.)
    var workers = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;
    function keepForOffline() {
        if (!workers) return;
        if (!workers.controller) {
            workers.register('sw.js').catch(function (e) { console.warn('no offline play: ' + e); });
            return;
        }
        // With no network this fails, and the build kept plays on.
        workers.getRegistration().then(function (registration) {
            if (registration) return registration.update();
        }).catch(function () {});
    }
    if (workers) {
        var reloading = false;
        workers.addEventListener('controllerchange', function () {
            if (Module.firstFrameMs > 0 || reloading) return;
            reloading = true;
            window.location.reload();
        });
    }
    var script = document.createElement('script');
    script.src = 'flopyard.js';
    script.async = true;
    document.body.appendChild(script);
})();
