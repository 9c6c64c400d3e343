// Serves the built web game from a folder on this machine only (127.0.0.1), compressed
// with gzip where the browser takes it, and prints the address.
//   node serve.mjs DIR [PORT]     PORT 0 takes a free one
// Every file of the folder is packed before the address is printed, all at once on the
// machine's other threads, as a static host has them packed beforehand: packing the
// game's content takes a second and more, and packed at the first request the first
// page would wait for it (and, with the server's one thread busy, for every other file
// too). A file changed since is packed again at its next request, off the server's
// thread too.
import { createServer } from "node:http";
import { readdir, readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { promisify } from "node:util";
import { gzip as gzipAsync } from "node:zlib";
const gzip = promisify(gzipAsync);

const root = resolve(process.argv[2] || ".");
const port = Number(process.argv[3] ?? 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png", ".txt": "text/plain",
};
const packed = new Map();  // path -> {mtime, body: a promise of the packed bytes}

async function body(path, packIt) {
  const info = await stat(path);
  if (!info.isFile()) return null;
  if (!packIt) return readFile(path);
  let known = packed.get(path);
  if (!known || known.mtime !== info.mtimeMs) {
    known = { mtime: info.mtimeMs, body: readFile(path).then((b) => gzip(b, { level: 6 })) };
    packed.set(path, known);
    known.body.catch(() => { if (packed.get(path) === known) packed.delete(path); });
  }
  return known.body;
}

const files = await readdir(root, { recursive: true, withFileTypes: true }).catch(() => []);
await Promise.all(files.filter((f) => f.isFile()).map((f) => body(join(f.parentPath ?? f.path ?? root, f.name), true).catch(() => {})));

const server = createServer(async (req, res) => {
  try {
    let path = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
    const gzip = /\bgzip\b/.test(req.headers["accept-encoding"] || "");
    const data = await body(file, gzip);
    if (!data) throw Object.assign(new Error("not a file"), { code: "ENOENT" });
    res.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": data.length,
      "Cache-Control": "no-cache",
      ...(gzip ? { "Content-Encoding": "gzip", Vary: "Accept-Encoding" } : {}),
    });
    res.end(req.method === "HEAD" ? undefined : data);
  } catch (e) {
    res.writeHead(e.code === "ENOENT" ? 404 : 500, { "Content-Type": "text/plain" });
    res.end(e.code === "ENOENT" ? "not found\n" : "error\n");
  }
});
server.listen(port, "127.0.0.1", () => {
  console.log(`Velmora Bus: http://127.0.0.1:${server.address().port}/`);
});
