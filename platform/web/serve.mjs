// Serves the built web game from a folder on this machine only (127.0.0.1), compressed
// with gzip where the browser takes it, and prints the address.
//   node serve.mjs DIR [PORT]     PORT 0 takes a free one
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const root = resolve(process.argv[2] || ".");
const port = Number(process.argv[3] ?? 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png", ".txt": "text/plain",
};
const packed = new Map();  // path -> {mtime, body}

async function body(path, gzip) {
  const info = await stat(path);
  if (!info.isFile()) return null;
  if (!gzip) return readFile(path);
  const known = packed.get(path);
  if (known && known.mtime === info.mtimeMs) return known.body;
  const out = gzipSync(await readFile(path), { level: 6 });
  packed.set(path, { mtime: info.mtimeMs, body: out });
  return out;
}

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
