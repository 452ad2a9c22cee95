// Module.runScript(argv, script): kidney-run in the page. argv are kidney-run's arguments
// (e.g. ['--events']), script the runner's commands, one a line. Fetches the whole package into
// the module's file system (its list in package/files.json) and has every picture decoded, then
// runs the script at once on the runner's deterministic clock. Each output line goes to the
// console as it comes; the promise gives {code, lines}.
(function() {
  var pagePrint = Module['print'];
  var capture = null;
  Module['print'] = function(text) {
    if (capture) capture.push(text);
    if (pagePrint) pagePrint(text); else console.log(text);
  };

  var packageReady = null;

  function fetchPackage() {
    var base = Module['reelPackageUrl'] || 'package/';
    return fetch(base + 'files.json').then(function(response) {
      if (!response.ok) throw new Error('runScript: no ' + base + 'files.json');
      return response.json();
    }).then(function(list) {
      return Promise.all(list.files.map(function(entry) {
        var path = '/package/' + entry.path;
        if (FS.analyzePath(path).exists) return null;
        return fetch(base + entry.path).then(function(response) {
          if (!response.ok) throw new Error('runScript: ' + entry.path + ': ' + response.status);
          return response.arrayBuffer();
        }).then(function(body) {
          FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
          FS.writeFile(path, new Uint8Array(body));
        });
      })).then(function() {
        Module['_kidney_web_hold_pictures']();
        return Module['reelPicturesDecoded']();
      });
    });
  }

  Module['runScript'] = function(argv, script) {
    if (!packageReady) packageReady = fetchPackage();
    return packageReady.then(function() {
      FS.mkdirTree('/tmp');
      FS.writeFile('/tmp/kidney-run.arguments', (argv || []).join('\n') + '\n');
      FS.writeFile('/tmp/kidney-run.script', script);
      capture = [];
      try {
        var code = Module['_kidney_web_run_script']();
        return {code: code, lines: capture};
      } finally {
        capture = null;
      }
    });
  };
})();
