// npm pack makes a package that another project installs and sizes with.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync, readdirSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { haveModule, packageDir } from "./module_paths.mjs";

test("the packed package installs and sizes a case under Node",
  { skip: haveModule ? false : "no wasm build (cmake --preset wasm)" }, () => {
    const scratch = mkdtempSync(path.join(tmpdir(), "corv00-pkg-"));
    try {
      const npm = (args, cwd) => execFileSync("npm", [...args, "--no-audit", "--no-fund", "--offline"],
        { cwd, encoding: "utf8", env: { ...process.env, npm_config_cache: path.join(scratch, "cache") } });
      const tarball = npm(["pack", packageDir, "--pack-destination", scratch], scratch).trim().split("\n").pop();
      const project = path.join(scratch, "project");
      execFileSync("mkdir", [project]);
      writeFileSync(path.join(project, "package.json"), '{"name":"scratch","version":"1.0.0","type":"module"}');
      npm(["install", path.join(scratch, tarball)], project);
      const installed = readdirSync(path.join(project, "node_modules/corv00-sizing")).sort();
      assert.deepEqual(installed,
        ["README.md", "chart.css", "corv00_core.mjs", "corv00_core.wasm", "decode.mjs", "input_columns.mjs",
          "package.json", "sizing.d.ts", "sizing.mjs"]);
      writeFileSync(path.join(project, "use.mjs"), `
        import { loadSizing } from "corv00-sizing";
        const s = await loadSizing();
        const c = s.sizeCase({ height: "36", width: "24", depth: "12", ambient: "95", desired: "80", watts: "500", nema: "N" });
        console.log(c.value.row.enclosure_temp, c.value.row.ac_btuh, c.value.row.ac_model);`);
      assert.equal(execFileSync("node", ["use.mjs"], { cwd: project, encoding: "utf8" }), "186 2037 QX-5303-LC\n");
    } finally {
      rmSync(scratch, { recursive: true, force: true });
    }
  });
