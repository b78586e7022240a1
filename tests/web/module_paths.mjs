// Where the tests find the built module and the native command: the wasm
// build's package/ (CORV00_WASM_PACKAGE) and corv00-size (CORV00_SIZE).
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const packageDir = process.env.CORV00_WASM_PACKAGE ?? path.join(root, "build-wasm/package");
export const sizeCommand = process.env.CORV00_SIZE ?? null;
export const haveModule = existsSync(path.join(packageDir, "corv00_core.wasm"));
export const loadSizing = async () => (await import(path.join(packageDir, "sizing.mjs"))).loadSizing();
