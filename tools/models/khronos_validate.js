#!/usr/bin/env node
// Runs the Khronos glTF validator over every model in a folder (default content/models)
// and fails on any error or warning. Not part of the test suite; for checking the
// generator by hand after a change:
//   (cd /tmp/gv && npm install gltf-validator) && NODE_PATH=/tmp/gv/node_modules node tools/models/khronos_validate.js
const v = require('gltf-validator');
const fs = require('fs');
const path = require('path');
const dir = process.argv[2] || path.join(__dirname, "..", "..", "content", "models");
(async () => {
  let bad = 0;
  const summary = {};
  for (const f of fs.readdirSync(dir).filter(f => f.endsWith('.glb')).sort()) {
    const data = new Uint8Array(fs.readFileSync(path.join(dir, f)));
    const r = await v.validateBytes(data, {
      uri: f,
      externalResourceFunction: (uri) => new Promise((res, rej) => {
        try { res(new Uint8Array(fs.readFileSync(path.join(dir, decodeURIComponent(uri))))); } catch (e) { rej(e.toString()); }
      }),
    });
    const i = r.issues;
    if (i.numErrors || i.numWarnings) {
      bad++;
      console.log(f, 'errors', i.numErrors, 'warnings', i.numWarnings);
    }
    for (const m of i.messages) {
      const k = m.code + ' (' + m.severity + ')';
      summary[k] = (summary[k] || 0) + 1;
      if (m.severity <= 1) console.log('  ' + f + ': ' + m.code + ' ' + m.message + ' at ' + m.pointer);
    }
  }
  console.log('messages by code (severity 0 error, 1 warning, 2 info, 3 hint):', JSON.stringify(summary));
  process.exit(bad ? 1 : 0);
})();
