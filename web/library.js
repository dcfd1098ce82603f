// Functions of the page that the game's C++ calls (declared there as extern "C").
mergeInto(LibraryManager.library, {
  // A link opens in a new tab, and so does a page shipped with the game (read from the game's
  // folders); any other file of them is offered to the player: shared where the browser can (a
  // phone's share sheet), else downloaded. 0 when the file is missing.
  halvorn_offer__proxy: 'sync',
  // Not used here, but SDL's audio calls them from its own scripts, which cannot ask for them.
  halvorn_offer__deps: ['$autoResumeAudioContext', '$dynCall'],
  halvorn_offer__sig: 'iii',
  halvorn_offer: function (targetPtr, isLink) {
    var target = UTF8ToString(targetPtr);
    if (isLink) {
      window.open(target, '_blank', 'noopener');  // null with noopener, by design
      return 1;
    }
    var bytes;
    try {
      bytes = FS.readFile(target);
    } catch (e) {
      return 0;
    }
    var name = target.substring(target.lastIndexOf('/') + 1);
    if (/\.html?$/i.test(name)) {
      var page = URL.createObjectURL(new Blob([bytes], { type: 'text/html; charset=utf-8' }));
      window.open(page, '_blank', 'noopener');
      // The new tab has read it long before.
      setTimeout(function () { URL.revokeObjectURL(page); }, 60000);
      return 1;
    }
    var type = name.endsWith('.png') ? 'image/png' : 'application/octet-stream';
    var file = new File([bytes], name, { type: type });
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file] }).catch(function () {});
      return 1;
    }
    var a = document.createElement('a');
    a.href = URL.createObjectURL(file);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    return 1;
  },

  // The changed rectangles of the frame (SDL_Rect: x, y, w, h) onto the canvas: each is copied
  // into a picture of the whole canvas kept from frame to frame, made opaque, and put there
  // alone. The frame's fourth byte is padding, which the canvas would take for transparency.
  halvorn_present__sig: 'viiiiii',
  halvorn_present: function (pixels, pitch, width, height, rects, count) {
    var canvas = Module['canvas'];
    var kept = Module['halvornFrame'];
    if (!kept || kept.canvas !== canvas || kept.width !== width || kept.height !== height) {
      var context = canvas.getContext('2d');
      var image = context.createImageData(width, height);
      kept = Module['halvornFrame'] = { canvas: canvas, context: context, image: image,
        width: width, height: height, words: new Int32Array(image.data.buffer) };
    }
    var heap = HEAP32, words = kept.words, bytes = kept.image.data;
    for (var i = 0; i < count; ++i) {
      var rect = (rects >> 2) + 4 * i;
      var left = Math.max(0, heap[rect]), top = Math.max(0, heap[rect + 1]);
      var right = Math.min(width, heap[rect] + heap[rect + 2]);
      var bottom = Math.min(height, heap[rect + 1] + heap[rect + 3]);
      if (right <= left || bottom <= top) continue;
      for (var row = top; row < bottom; ++row) {
        var from = ((pixels + row * pitch) >> 2) + left, to = row * width + left;
        words.set(heap.subarray(from, from + right - left), to);
        for (var alpha = 4 * to + 3, end = 4 * (to + right - left); alpha < end; alpha += 4) {
          bytes[alpha] = 255;
        }
      }
      kept.context.putImageData(kept.image, 0, 0, left, top, right - left, bottom - top);
    }
  },
});
