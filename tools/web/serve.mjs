// Serves a folder (default: build-web/site) on localhost as a static web host should serve the
// game: the build's precompressed copies (.br, else .gz) to a browser that takes them, with
// Content-Encoding and the type of the file itself (.wasm as application/wasm, so the browser
// compiles it while it downloads), and every file revalidated (no-cache): the names carry no
// version, and the service worker (sw.js) must be looked at on every start to find updates.
// Usage: node tools/web/serve.mjs [folder] [port]   (port 0 picks a free one)
// Prints the address once it listens. Also imported by the browser test and the benchmark,
// which may point a running server at another folder (server.folder = ...).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".wav": "audio/wav",
};
const encodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// The encodings a request takes, from its Accept-Encoding ("br;q=0" refuses one).
function accepted(header = "") {
  const taken = new Set();
  for (const part of header.split(",")) {
    const [name, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (!q || Number(q.slice(2)) > 0) taken.add(name);
  }
  return taken;
}

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

export function serve(folder, port = 0) {
  let root = resolve(folder);
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      let file = normalize(join(root, path));
      // Nothing outside the folder, whatever the path says.
      if (file !== root && !file.startsWith(root + sep)) throw new Error("outside");
      if ((await stat(file)).isDirectory()) file = join(file, "index.html");
      const headers = {
        "Content-Type": types[extname(file)] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "Vary": "Accept-Encoding",
      };
      let body = file;
      const taken = accepted(request.headers["accept-encoding"]);
      for (const encoding of encodings) {
        if (taken.has(encoding.name) && (await isFile(file + encoding.suffix))) {
          body = file + encoding.suffix;
          headers["Content-Encoding"] = encoding.name;
          break;
        }
      }
      const bytes = await readFile(body);
      headers["Content-Length"] = bytes.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : bytes);
    } catch {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("Not found\n");
    }
  });
  Object.defineProperty(server, "folder", {
    get: () => root,
    set: (next) => { root = resolve(next); },
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", () => {
      server.url = `http://127.0.0.1:${server.address().port}/`;
      done(server);
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL(".", import.meta.url));
  const folder = process.argv[2] || join(here, "..", "..", "build-web", "site");
  const server = await serve(folder, Number(process.argv[3] ?? 8080));
  console.log(`Nebula Paws is served at ${server.url} (Ctrl+C stops it)`);
}
