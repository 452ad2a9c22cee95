// Module.runScript(argv, script): kidney-run in the page. argv are kidney-run's arguments
// (e.g. ['--events']), script the runner's commands, one a line. Fetches the whole package into
// the module's file system (the package's entries of the site's list, files.json) and has every picture decoded, then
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
    return fetch('files.json').then(function(response) {
      if (!response.ok) throw new Error('runScript: no files.json');
      return response.json();
    }).then(function(list) {
      var inPackage = list.files.filter(function(entry) {
        return entry.path.indexOf('package/') === 0;
      });
      return Promise.all(inPackage.map(function(entry) {
        var relative = entry.path.substring('package/'.length);
        var path = '/package/' + relative;
        if (FS.analyzePath(path).exists) return null;
        return fetch(base + relative).then(function(response) {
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
