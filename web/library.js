// Functions of the page that the game's C++ calls (declared there as extern "C").
mergeInto(LibraryManager.library, {
  // A link opens in a new tab; a file of the game's folders is offered to the player: shared
  // where the browser can (a phone's share sheet), else downloaded. 0 when the file is missing.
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
});
