#!/usr/bin/env python3
"""The page in headless Chromium: a person's road through the form and the
table mode, the keyboard alone, axe-core, the security policy, the page with
the network gone, and random cases sized by the page's module against the
built corv00-size byte for byte.

    page_test.py SITE_DIR CORV00_SIZE [AXE_JS]

Exits 77 (skipped) when the site is not built or Chromium, its driver or
selenium is missing.
"""
import base64
import csv
import hashlib
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
from random_cases import cases_csv, quoted  # noqa: E402

SKIP = 77
PANELS = """name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater
MCC-1,36,24,12,,95,80,,500,N,U
PLC-2,36,24,12,,80,95,,500,N,
DRV-3,48,36,16,TR,90,100,,300,Y,
"Pump, east",36,24,12,,95,100,110,,Y,I
OUT-5,72,36,24,B,0,70,,0,N,I
BAD-6,36,24,12,,95,80x,,500,N,
"""
POLICY = ("default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' blob: data:; "
          "object-src 'none'; base-uri 'none'; form-action 'none'")

try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import WebDriverWait
except ImportError:
    webdriver = None

SITE = CORV00_SIZE = AXE = None

# The markup of an element's content with each element's attributes in one
# order: a drawing changed in place keeps the order its elements had.
NORMALISED = """
    const norm = (node) => node.nodeType === Node.TEXT_NODE ? node.data : node.nodeType !== Node.ELEMENT_NODE ? '' :
      '<' + node.localName + [...node.attributes].map((a) => ' ' + a.name + '="' + a.value + '"').sort().join('') +
      '>' + [...node.childNodes].map(norm).join('') + '</' + node.localName + '>';
    const inner = (el) => [...el.childNodes].map(norm).join('');"""


def chromium_binary():
    return shutil.which("chromium") or shutil.which("chromium-browser")


def native(text, *args):
    r = subprocess.run([CORV00_SIZE, *args], input=text.encode(), capture_output=True, env={})
    return r.stdout, r.returncode, r.stderr.decode()


def native_row(fields, *args):
    """corv00-size's CSV row for one case's fields (the rest empty, NEMA 12 N), as a dict."""
    si = {"height": "height_mm", "width": "width_mm", "depth": "depth_mm", "ambient": "ambient_c",
          "desired": "desired_c", "measured": "measured_c"}
    rest = {"name": "", "height": "", "width": "", "depth": "", "covered": "", "ambient": "", "desired": "",
            "measured": "", "watts": "", "nema": "N", "heater": ""}
    fields = {**{c: v for c, v in rest.items() if c not in fields and si.get(c) not in fields}, **fields}
    out = native(",".join(fields) + "\n" + ",".join(fields.values()) + "\n", *args)[0]
    return next(csv.DictReader(io.StringIO(out.decode())))


def native_report(text, *args):
    """The file corv00-size --report FILE writes for the CSV text."""
    with tempfile.TemporaryDirectory() as tmp:
        path = Path(tmp) / "report.html"
        native(text, *args, "--report", str(path))
        return path.read_bytes()


class Server:
    """serve_static.py on a free port, stopped and started again on the same one."""

    def __init__(self, site=None):
        self.site = site
        self.port = 0
        self.proc = None

    def start(self):
        self.proc = subprocess.Popen([sys.executable, str(HERE.parents[1] / "scripts/serve_static.py"),
                                      self.site or SITE, str(self.port)], stdout=subprocess.PIPE, text=True)
        self.url = self.proc.stdout.readline().strip()
        self.port = int(self.url.rsplit(":", 1)[1].strip("/"))

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(10)
            self.proc.stdout.close()
            self.proc = None


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.server.start()
        cls.profile = tempfile.mkdtemp(prefix="corv00-chromium-")
        cls.downloads = tempfile.mkdtemp(prefix="corv00-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = chromium_binary()
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                  f"--user-data-dir={cls.profile}", "--window-size=1280,1000", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"):
            options.add_argument(a)
        options.add_experimental_option("prefs", {"download.default_directory": cls.downloads,
                                                  "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
        cls.driver = webdriver.Chrome(service=service, options=options)
        cls.driver.set_script_timeout(60)
        cls.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.stop()
        shutil.rmtree(cls.profile, ignore_errors=True)
        shutil.rmtree(cls.downloads, ignore_errors=True)

    def open_page(self):
        self.driver.get(self.server.url)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))

    def field(self, name):
        return self.driver.find_element(By.CSS_SELECTOR, f'#case-form [name="{name}"]')

    def figure(self, column):
        found = self.driver.find_elements(By.CSS_SELECTOR, f'#figures dd[data-column="{column}"]')
        return found[0].text if found else None

    def download(self, button, name, size):
        """The bytes the button downloads as name, once size of them are there."""
        path = Path(self.downloads) / name
        path.unlink(missing_ok=True)
        self.driver.find_element(By.ID, button).click()
        for _ in range(100):
            if path.exists() and path.stat().st_size >= size:
                break
            time.sleep(0.1)
        return path.read_bytes()

    def chart_with(self, temp):
        """The case's chart once it shows the case at temp (it follows at the next frame)."""
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            "return document.querySelector('#chart svg.chart circle.mark')?.dataset.temp === arguments[0]", temp))
        return self.driver.find_element(By.CSS_SELECTOR, "#chart svg.chart")

    def decision(self):
        return self.driver.find_element(By.ID, "verdict").text + "\n" + self.driver.find_element(By.ID, "decision").text

    def type_case(self, values):
        for name, value in values.items():
            box = self.field(name)
            box.clear()
            box.send_keys(value)

    def test_readme_case_typed_into_the_form(self):
        self.open_page()
        # Keyboard alone: Tab from the top reaches every field in order.
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.click()
        order = []
        for _ in range(30):
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
            el = self.driver.switch_to.active_element
            if el.get_attribute("name") and el.get_attribute("name") not in order:
                order.append(el.get_attribute("name"))
        self.assertEqual([n for n in order if n in ("height", "width", "depth", "ambient", "desired", "watts")],
                         ["height", "width", "depth", "ambient", "desired", "watts"])
        self.field("height").click()
        active = self.driver.switch_to.active_element
        for value in ["36", "24", "12", "", "95", "80", "", "500"]:
            active.send_keys(value + Keys.TAB)
            active = self.driver.switch_to.active_element
        self.assertEqual(self.figure("enclosure_temp"), "186 °F")
        self.assertEqual(self.figure("ac_btuh"), "2037 BTU/h")
        self.assertEqual(self.figure("ac_model"), "QX-5303-LC")
        self.assertIn("2037 BTU/h, QX-5303-LC", self.decision())
        self.assertEqual(self.driver.find_element(By.ID, "e-height").text, "")
        # The case's chart under the results, drawn at its width.
        chart = self.chart_with("186")
        self.assertTrue(chart.is_displayed())
        self.assertGreater(chart.size["width"], 300)
        self.assertEqual(chart.find_element(By.CSS_SELECTOR, "circle.mark").get_attribute("data-temp"), "186")
        self.assertIn("186 \u00b0F at 500 W", chart.text)
        self.driver.find_element(By.CSS_SELECTOR, "#screen-box summary").send_keys(Keys.ENTER)
        screen = self.driver.find_element(By.ID, "screen").text.split("\n")
        self.assertEqual(len(screen), 25)
        self.assertEqual(screen[11].strip(), "2037 BTU/HR OF AIR CONDITIONING IS REQUIRED")

    def drawn(self):
        """The chart and the result screen as the page shows them, markup and all."""
        self.driver.execute_script("window.corv00.drawPendingChart()")
        return self.driver.execute_script(NORMALISED + """
            return [inner(document.getElementById('chart-box')), inner(document.getElementById('screen'))]""")

    def test_keys_redraw_in_place_what_a_first_drawing_gives(self):
        # Watts that gain and lose tick labels, and a refused one between:
        # each drawing changed in place equals the page's first for that case.
        case = {"height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80", "watts": "174"}
        self.open_page()
        self.driver.execute_script("document.getElementById('screen-box').open = true")
        self.type_case(case)
        typed = []
        for watts in ["211", "285", "28x", "174", "2900"]:
            self.type_case({"watts": watts})
            typed.append((watts, self.drawn()))
        for watts, (chart, screen) in typed:
            self.open_page()
            self.driver.execute_script("""
                const form = document.getElementById('case-form');
                document.getElementById('screen-box').open = true;
                for (const [name, value] of Object.entries(arguments[0])) {
                  form.elements[name].value = value;
                  form.elements[name].dispatchEvent(new Event('input', { bubbles: true }));
                }""", {**case, "watts": watts})
            self.assertEqual(self.drawn(), [chart, screen], watts)
            self.assertEqual(chart == "", watts == "28x")

    def held_and_natural_heights(self):
        """After the next frames: each box laid out apart, its height and its content's; each field's height,
        held and as it would be laid out with the page."""
        return self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            requestAnimationFrame(() => requestAnimationFrame(() => {
              const height = (el) => Math.round(el.getBoundingClientRect().height * 64) / 64;
              const kept = [...document.querySelectorAll('.kept')].map((b) => [b.id, height(b), height(b.firstElementChild)]);
              const form = document.getElementById('case-form');
              const boxes = [...form.querySelectorAll('input:not([type])')];
              const held = boxes.map(height);
              // Each field's copy in the page's own flow, outside the form.
              const natural = boxes.map((box) => {
                const copy = box.cloneNode();
                copy.removeAttribute('id');
                document.body.append(copy);
                const h = height(copy);
                copy.remove();
                return h;
              });
              done({ kept, held, natural, on: document.querySelectorAll('.kept-on').length });
            }));""")

    def test_boxes_laid_out_apart_keep_the_height_of_what_they_hold(self):
        # The result, the result screen and the fields each lay out apart at a height kept from their content:
        # a key that changes the sentence's lines, a refused field, the other modes and back leave them as laid out
        # with the page.
        self.open_page()
        self.driver.execute_script("document.getElementById('screen-box').open = true")
        steps = [{"height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80", "watts": "500"},
                 {"watts": "60"}, {"depth": "-3"}, {"depth": "12", "name": "A long name " * 8}]
        for step in steps + ["table", "project", "case"]:
            if isinstance(step, dict):
                self.type_case(step)
            else:
                self.driver.find_element(By.ID, f"mode-{step}").click()
            got = self.held_and_natural_heights()
            if step in ("table", "project"):
                continue
            self.assertEqual(got["on"], 3, step)
            for name, box, content in got["kept"]:
                self.assertEqual(box, content, (step, name))
            self.assertEqual(got["held"], got["natural"], step)

    def test_si_switch_on_the_readme_case(self):
        self.open_page()
        readme = {"height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80", "watts": "500"}
        self.type_case(readme)
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="si"]').send_keys(Keys.SPACE)
        # The fields under their SI names, their text converted as corv00-size converts them ...
        si = {name: self.field(name).get_attribute("value")
              for name in ("height_mm", "width_mm", "depth_mm", "ambient_c", "desired_c", "watts")}
        self.assertEqual(si, {"height_mm": "914.4", "width_mm": "609.6", "depth_mm": "304.8", "ambient_c": "35.0",
                              "desired_c": "26.7", "watts": "500"})
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, 'label[for="f-height"] .unit').text, "(mm)")
        # ... but the case sized is the one typed: 80 F, not 26.7 C read back as 80.06 F.
        want = native_row(readme, "--units", "si")
        for column, unit in (("total_area_m2", "m²"), ("enclosure_temp_c", "°C"), ("ac_btuh", "BTU/h"),
                             ("ac_watts", "W")):
            self.assertEqual(self.figure(column), f"{want[column]} {unit}", column)
        self.assertEqual(self.figure("ac_btuh"), "2037 BTU/h")
        self.assertIn("26.7 °C wanted", self.decision())
        # A field edited is the SI text typed, and sized as such.
        self.type_case({"desired_c": "26.7x"})
        self.assertEqual(self.driver.find_element(By.ID, "e-desired").text, "Redo from start")
        self.type_case({"desired_c": "26.7"})
        self.assertEqual(self.figure("ac_btuh"), "2036 BTU/h")
        # Back to the screens' units: the untouched fields as typed, the edited one converted.
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="screens"]').send_keys(Keys.SPACE)
        self.assertEqual(self.field("height").get_attribute("value"), "36")
        self.assertEqual(self.field("desired").get_attribute("value"), "80.06")
        self.assertEqual(self.figure("ac_btuh"), "2036 BTU/h")

    def test_refused_field_shows_its_message(self):
        self.open_page()
        self.type_case({"height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80x",
                        "watts": "500"})
        desired = self.field("desired")
        self.assertEqual(desired.get_attribute("aria-invalid"), "true")
        self.assertIn("e-desired", desired.get_attribute("aria-describedby"))
        self.assertEqual(self.driver.find_element(By.ID, "e-desired").text, "Redo from start")
        self.assertEqual(self.figure("ac_btuh"), None)
        # Typed text reaches the page as text, never as markup.
        self.type_case({"name": "<img src=x onerror=alert(1)>", "covered": "<b>T</b>"})
        self.assertEqual(self.driver.find_element(By.ID, "e-covered").text, "not a face code")
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "main img, main b"), [])
        self.field("desired").send_keys(Keys.BACKSPACE)
        self.assertEqual(self.driver.find_element(By.ID, "e-desired").text, "")
        self.assertIsNone(desired.get_attribute("aria-invalid"))

    def test_table_mode_sizes_and_downloads(self):
        self.open_page()
        self.driver.find_element(By.ID, "mode-table").send_keys(Keys.ENTER)
        text = self.driver.find_element(By.ID, "csv-text")
        self.driver.execute_script("arguments[0].value = arguments[1]", text, PANELS)
        self.driver.find_element(By.ID, "size-table").click()
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#rows tbody tr")
        self.assertEqual(len(rows), 6)
        failed = self.driver.find_elements(By.CSS_SELECTOR, "#rows tbody tr.failed")
        self.assertEqual([r.find_elements(By.TAG_NAME, "td")[1].text for r in failed], ["BAD-6"])
        self.assertIn("Redo from start", failed[0].text)
        self.assertEqual(self.driver.find_element(By.ID, "table-status").text, "1 of 6 cases could not be sized.")
        for button, name, want in (("download-csv", "sized.csv", native(PANELS)[0]),
                                   ("download-json", "sized.jsonl", native(PANELS, "--json")[0]),
                                   ("download-report", "report.html", native_report(PANELS))):
            self.assertEqual(self.download(button, name, len(want)), want, name)
        # The same in SI: the table and its downloads as corv00-size --units si gives them.
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="si"]').click()
        self.assertIn("enclosure_temp_c", self.driver.find_element(By.CSS_SELECTOR, "#rows thead").text)
        self.assertIn("35.0", rows_text := self.driver.find_element(By.CSS_SELECTOR, "#rows tbody").text)
        self.assertIn("Redo from start", rows_text)
        for button, name, want in (("download-csv", "sized.csv", native(PANELS, "--units", "si")[0]),
                                   ("download-report", "report.html", native_report(PANELS, "--units", "si"))):
            self.assertEqual(self.download(button, name, len(want)), want, f"{name} in SI")
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="screens"]').click()
        # A file opened rather than pasted: sized as soon as it is chosen.
        opened = Path(self.downloads) / "opened.csv"
        opened.write_text(PANELS.replace("BAD-6", "OPENED-6"))
        self.driver.find_element(By.ID, "csv-file").send_keys(str(opened))
        WebDriverWait(self.driver, 10).until(lambda d: "OPENED-6" in d.find_element(By.ID, "rows").text)

    def test_no_request_leaves_the_origin_and_axe_finds_nothing(self):
        self.open_page()
        # The policy allows the page's one inline script by its hash, and no other.
        meta = self.driver.find_element(By.CSS_SELECTOR, 'meta[http-equiv="Content-Security-Policy"]')
        inline = re.findall(r"<script>(.*?)</script>", (Path(SITE) / "index.html").read_text(), re.S)
        self.assertEqual(len(inline), 1)
        digest = base64.b64encode(hashlib.sha256(inline[0].encode()).digest()).decode()
        self.assertEqual(meta.get_attribute("content"),
                         POLICY.replace("'wasm-unsafe-eval'", f"'wasm-unsafe-eval' 'sha256-{digest}'"))
        self.type_case({"height": "36", "width": "24x"})
        origins = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map(e => new URL(e.name).origin)")
        self.assertEqual(set(origins) - {self.server.url.rstrip("/")}, set())
        # The sizing's code fetched once: the module took the code the page's head compiled.
        self.assertEqual(self.driver.execute_script(
            "return performance.getEntriesByType('resource').filter(e => e.name.endsWith('.wasm')).length"), 1)
        # A case with a chosen curve: its wider line, which the report gives
        # in a style attribute, is drawn under a policy that forbids those.
        self.driver.find_element(By.CSS_SELECTOR, '#case-form [name="nema"][value="Y"]').click()
        self.type_case({"width": "36", "height": "48", "depth": "16", "covered": "TR", "ambient": "90",
                        "desired": "100", "watts": "300"})
        self.chart_with("100")
        drawn = self.driver.execute_script(
            "return [...document.querySelectorAll('#chart .chosen')].map(e => getComputedStyle(e).strokeWidth)")
        report = native_report("height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n"
                               "48,36,16,TR,90,100,,300,Y,\n").decode()
        inline = re.findall(r'style="stroke-width:([\d.]+)"', report)
        self.assertEqual(len(inline), 2)
        self.assertEqual([float(w.removesuffix("px")) for w in drawn], [float(w) for w in inline])
        errors = [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]
        self.assertEqual(errors, [])
        if not AXE:
            self.skipTest("axe-core not installed (npm ci in tests/web)")
        self.driver.execute_script(Path(AXE).read_text())
        self.type_case({"width": "24", "depth": "12", "ambient": "95", "desired": "80", "watts": "500"})
        self.driver.execute_script("document.getElementById('screen-box').open = true")
        # With a case in the project and rows in the table, their buttons and cut cells too.
        self.driver.find_element(By.ID, "add-case").click()
        self.driver.execute_script("document.getElementById('csv-text').value = arguments[0];"
                                   "document.getElementById('size-table').click()", PANELS.replace("MCC-1", "M" * 80))
        for mode in ("mode-case", "mode-table", "mode-project"):
            self.driver.find_element(By.ID, mode).click()
            result = self.driver.execute_async_script(
                "const done = arguments[arguments.length - 1];"
                "axe.run(document).then(r => done(r.violations.map(v => v.id + ': ' + v.nodes.length)),"
                " e => done(['axe failed: ' + e]))")
            self.assertEqual(result, [], mode)

    def test_works_with_the_network_gone(self):
        self.open_page()
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(() => done(true))")
        self.server.stop()
        try:
            self.open_page()
            self.type_case({"height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80",
                            "watts": "500"})
            self.assertEqual(self.figure("ac_btuh"), "2037 BTU/h")
        finally:
            self.server.start()

    def test_a_repeat_visit_is_the_offline_copy_then_the_server_s_new_files(self):
        # A site of its own (its own origin and worker), changed on the server between visits.
        with tempfile.TemporaryDirectory() as site:
            shutil.copytree(SITE, site, dirs_exist_ok=True)
            server = Server(site)
            server.start()
            title = "return document.title"
            kept = ("const done = arguments[arguments.length - 1];"
                    "caches.open('corv00-page').then(c => c.match('index.html')).then(r => r.text()).then(done)")
            try:
                for _ in range(2):
                    self.driver.get(server.url)
                    self.driver.execute_async_script(
                        "const done = arguments[arguments.length - 1];"
                        "navigator.serviceWorker.ready.then(() => done(true))")
                # Away, and long enough for a refresh those pages began to be over.
                self.driver.get("about:blank")
                time.sleep(2)
                page = Path(site) / "index.html"
                page.write_text(page.read_text().replace("<title>", "<title>New: "))
                self.driver.get(server.url)
                WebDriverWait(self.driver, 20).until(
                    lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
                self.assertFalse(self.driver.execute_script(title).startswith("New: "))
                WebDriverWait(self.driver, 20).until(lambda d: "<title>New: " in d.execute_async_script(kept))
                self.driver.get(server.url)
                self.assertTrue(self.driver.execute_script(title).startswith("New: "))
            finally:
                server.stop()

    def test_random_cases_through_the_page_module_equal_corv00_size(self):
        self.open_page()
        cases = cases_csv(2000, 6406)
        for args, options in (([], "{}"), (["--json"], "{json: true}")):
            got = self.driver.execute_script(
                f"const r = window.corv00.sizing.sizeCsv(arguments[0], {options}).value;"
                "let s = ''; for (const b of r.bytes) s += String.fromCharCode(b);"
                "return [btoa(s), r.exitStatus, r.message];", cases)
            want = native(cases, *args)
            self.assertEqual(base64.b64decode(got[0]), want[0], args)
            self.assertEqual((got[1], got[2]), (want[1], want[2]), args)
        # The report of the first 300, a few MB.
        some = "".join(cases.splitlines(keepends=True)[:301])
        got = self.driver.execute_script(
            "const r = window.corv00.sizing.sizeCsv(arguments[0], {report: true}).value.reportBytes;"
            "let s = ''; for (let i = 0; i < r.length; i += 8192) s += String.fromCharCode(...r.subarray(i, i + 8192));"
            "return btoa(s);", some)
        self.assertEqual(base64.b64decode(got), native_report(some))

    # ---- one answer in either unit ----

    def test_units_switched_back_and_forth_keep_every_figure(self):
        # Random cases typed into the form, then SI, then the screens'
        # units again: the same figures, and in SI those of corv00-size
        # --units si for the case as typed.
        reader = csv.DictReader(io.StringIO(cases_csv(120, 2512)))
        cases = []
        for f in reader:
            if f["nema"].upper() not in ("Y", "N") or f["heater"].upper() not in ("", "I", "U"):
                continue
            cases.append({**f, "nema": f["nema"].upper(), "heater": f["heater"].upper()})
        text = "name,height,width,depth,covered,ambient,desired,measured,watts,nema,heater\n" + "".join(
            ",".join(quoted(c[k]) for k in ("name", "height", "width", "depth", "covered", "ambient", "desired",
                                            "measured", "watts", "nema", "heater")) + "\n" for c in cases)
        want = {units: {r["name"]: r for r in csv.DictReader(io.StringIO(native(text, "--units", units)[0].decode()))}
                for units in ("screens", "si")}
        self.open_page()
        got = self.driver.execute_script("""
            const form = document.getElementById('case-form');
            const radio = (name, value) => form.querySelector(`[name="${name}"][value="${value}"]`);
            const units = (u) => document.querySelector(`input[name="units"][value="${u}"]`).click();
            const shown = () => ({
              figures: Object.fromEntries([...document.querySelectorAll('#figures dd')].map(
                (dd) => [dd.dataset.column, dd.dataset.value])),
              texts: document.getElementById('result').innerText.replace(/\\n[^\\n]*$/s, ''),
            });
            const out = [];
            for (const c of arguments[0]) {
              for (const [name, value] of Object.entries(c)) {
                const box = name === 'nema' || name === 'heater' ? radio(name, value) : form.elements[name];
                if (box.type === 'radio') box.checked = true; else box.value = value;
                box.dispatchEvent(new Event('input', { bubbles: true }));
              }
              window.corv00.drawPendingChart();
              const screens = shown();
              units('si');
              const si = shown();
              units('screens');
              out.push({ name: c.name, screens, si, back: shown() });
            }
            return out;""", cases)
        self.assertEqual(len(got), len(cases))
        for case in got:
            self.assertEqual(case["back"], case["screens"], case["name"])
            for units in ("screens", "si"):
                row = want[units][case["name"]]
                figures = {k: v for k, v in case[units]["figures"].items() if k not in ("status", "chosen")}
                self.assertEqual(figures, {k: row[k] for k in figures}, (case["name"], units))
                # Every figure of the row the page lists is shown.
                self.assertTrue(case[units]["figures"] or row["error"], case["name"])

    def test_empty_form_shows_a_hint_and_only_the_sentence_is_announced(self):
        self.open_page()
        self.assertIn("Type the enclosure", self.driver.find_element(By.ID, "verdict").text)
        self.assertEqual(self.driver.find_element(By.ID, "decision").text, "")
        self.assertEqual([e.text for e in self.driver.find_elements(By.CSS_SELECTOR, ".error") if e.text], [])
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "#figures dd"), [])
        self.assertEqual(self.driver.execute_script(
            "return [...document.querySelectorAll('[aria-live]')].map(e => e.id)"), ["verdict"])
        # Once typed, what is needed and why, in the page's units: the best
        # product's temperature against the one wanted.
        readme = {"height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80", "watts": "500"}
        for case, nema, said in ((readme, "N", {"screens": ["99 °F", "80 °F wanted", "2037 BTU/h"],
                                                "si": ["37.2 °C", "26.7 °C wanted", "597 W"]}),
                                 ({**readme, "desired": "100", "watts": "300"}, "Y",
                                  {"screens": ["heat exchangers leave the enclosure at 101 °F", "100 °F wanted"]})):
            self.driver.find_element(By.CSS_SELECTOR, f'#case-form [name="nema"][value="{nema}"]').click()
            self.type_case(case)
            for units, words in said.items():
                self.driver.find_element(By.CSS_SELECTOR, f'input[name="units"][value="{units}"]').click()
                verdict = self.driver.find_element(By.ID, "verdict").text
                for w in words:
                    self.assertIn(w, verdict, (units, case))
            self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="screens"]').click()

    # ---- the chart ----

    def test_chart_drawn_from_data_reads_at_both_widths(self):
        try:
            for width in (1280, 390):
                self.driver.set_window_size(width, 1000)
                self.open_page()
                # A heat exchanger chosen: its curve among the others.
                self.driver.find_element(By.CSS_SELECTOR, '#case-form [name="nema"][value="Y"]').click()
                self.type_case({"height": "48", "width": "36", "depth": "16", "covered": "TR", "ambient": "90",
                                "desired": "100", "watts": "300"})
                got = self.driver.execute_script("""
                    const c = window.corv00;
                    c.drawPendingChart();
                    const svg = document.querySelector('#chart svg.drawn');
                    const scale = svg.getBoundingClientRect().width / svg.viewBox.baseVal.width;
                    const box = (e) => e.getBoundingClientRect();
                    const sizes = [...svg.querySelectorAll('text')].map(
                      (t) => parseFloat(getComputedStyle(t).fontSize) * scale);
                    const frame = box(svg.querySelector('.frame'));
                    const label = box(svg.querySelector('.label'));
                    const legend = box(document.querySelector('#chart .chart-legend'));
                    return { smallest: Math.min(...sizes), scale,
                      inside: label.left >= frame.left && label.right <= frame.right &&
                              label.top >= frame.top && label.bottom <= frame.bottom,
                      below: legend.top >= box(svg).bottom - 1,
                      chosen: [...svg.querySelectorAll('path.chosen')].map((p) => p.dataset.curve),
                      lighter: [...svg.querySelectorAll('path.other')].map((p) => +getComputedStyle(p).opacity),
                      label: svg.querySelector('.label').textContent,
                      pageWide: document.documentElement.scrollWidth <= innerWidth };""")
                self.assertGreaterEqual(got["smallest"], 12, width)
                self.assertTrue(got["inside"], width)
                self.assertEqual(got["below"], width == 390, width)
                self.assertTrue(got["pageWide"], width)
                self.assertEqual(len(got["chosen"]), 1)
                self.assertTrue(got["lighter"] and max(got["lighter"]) < 1)
                self.assertIn("WV-6300-P", got["label"])
                # A curve hidden from its legend entry, by keyboard.
                entry = self.driver.find_element(By.CSS_SELECTOR, "#chart .chart-legend button[data-curve]")
                curve = entry.get_attribute("data-curve")
                entry.send_keys(Keys.ENTER)
                self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, f'#chart path[data-curve="{curve}"]'), [])
                self.assertEqual(self.driver.switch_to.active_element.get_attribute("aria-pressed"), "false")
                self.driver.switch_to.active_element.send_keys(Keys.ENTER)
                self.assertNotEqual(self.driver.find_elements(By.CSS_SELECTOR, f'#chart path[data-curve="{curve}"]'),
                                    [])
                # In SI the chart is in degrees C.
                self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="si"]').click()
                self.driver.execute_script("window.corv00.drawPendingChart()")
                axes = self.driver.execute_script(
                    "return [...document.querySelectorAll('#chart svg.drawn text')].map((t) => t.textContent)")
                self.assertIn("Enclosure temperature [°C]", axes)
                self.assertFalse([t for t in axes if "°F" in t])
                self.driver.find_element(By.ID, "chart").screenshot(
                    str(Path(os.environ.get("CORV00_SCREENSHOTS") or tempfile.gettempdir()) / f"chart-{width}.png"))
        finally:
            self.driver.set_window_size(1280, 1000)

    # ---- the table ----

    def test_table_cuts_long_texts_sorts_and_filters_by_keyboard(self):
        self.open_page()
        self.driver.find_element(By.ID, "mode-table").send_keys(Keys.ENTER)
        long_name = "Panel " + "very long name " * 40
        text = PANELS.replace("MCC-1", long_name)
        self.driver.execute_script("arguments[0].value = arguments[1]", self.driver.find_element(By.ID, "csv-text"),
                                   text)
        self.driver.find_element(By.ID, "size-table").send_keys(Keys.ENTER)
        cut = self.driver.find_element(By.CSS_SELECTOR, "#rows td.cut")
        self.assertEqual(cut.get_attribute("title"), long_name)
        self.assertLess(cut.size["width"], 300)
        # The error is in sight without scrolling sideways.
        wrap = self.driver.find_element(By.CSS_SELECTOR, "#table-mode .table-wrap").rect
        error = self.driver.find_element(By.CSS_SELECTOR, "#rows td.error-cell").rect
        self.assertLessEqual(error["x"] + error["width"], wrap["x"] + wrap["width"])
        # Focus shows it whole.
        cut.send_keys(Keys.NULL)
        self.assertGreater(self.driver.execute_script("return document.activeElement.scrollHeight"), 40)

        def names():
            return [r.find_elements(By.TAG_NAME, "td")[1].text for r in
                    self.driver.find_elements(By.CSS_SELECTOR, "#rows tbody tr")]

        def header(column):
            return self.driver.find_element(By.XPATH, f'//table[@id="rows"]//th[button="{column}"]')

        header("name").find_element(By.TAG_NAME, "button").send_keys(Keys.ENTER)
        self.assertEqual(header("name").get_attribute("aria-sort"), "ascending")
        self.assertEqual(names()[:2], ["BAD-6", "DRV-3"])
        # Still on the header: Enter again sorts the other way.
        self.driver.switch_to.active_element.send_keys(Keys.ENTER)
        self.assertEqual(names()[0], "Pump, east")
        # Numbers sort by value.
        header("heat_watts").find_element(By.TAG_NAME, "button").send_keys(Keys.ENTER)
        watts = self.driver.execute_script("""
            const t = window.corv00.state.table;
            const at = t.order.indexOf(t.header.indexOf('heat_watts'));
            return [...document.querySelectorAll('#rows tbody tr')].map((r) => r.children[at].textContent);""")
        self.assertEqual(watts, sorted((w for w in watts if w), key=float) + [w for w in watts if not w])
        self.driver.find_element(By.ID, "errors-only").send_keys(Keys.SPACE)
        self.assertEqual(names(), ["BAD-6"])
        self.driver.find_element(By.ID, "errors-only").send_keys(Keys.SPACE)
        self.assertEqual(len(names()), 6)

    def test_opened_file_shows_the_text_the_batch_reads(self):
        # The text box holds the file as corv00-size decodes it: sizing the
        # box gives the rows the file's own bytes give.
        text = PANELS.replace("Pump, east", "Pumpe Süd – 3 €")
        self.open_page()
        self.driver.find_element(By.ID, "mode-table").click()
        for encoding, data in (("UTF-16LE with its mark", text.encode("utf-16")),
                               ("UTF-16BE with its mark", b"\xfe\xff" + text.encode("utf-16-be")),
                               ("Windows-1252", text.encode("cp1252")),
                               ("UTF-8 with its mark", text.encode("utf-8-sig"))):
            path = Path(self.downloads) / f"opened-{len(data)}-{data[:2].hex()}.csv"
            path.write_bytes(data)
            self.driver.execute_script("document.getElementById('csv-text').value = ''")
            self.driver.find_element(By.ID, "csv-file").send_keys(str(path))
            WebDriverWait(self.driver, 10).until(
                lambda d: d.find_element(By.ID, "csv-text").get_attribute("value") != "", encoding)
            self.assertEqual(self.driver.find_element(By.ID, "csv-text").get_attribute("value"), text, encoding)
            rows = "return JSON.stringify(window.corv00.state.table.rows)"
            from_file = self.driver.execute_script(rows)
            self.driver.find_element(By.ID, "size-table").click()
            self.assertEqual(self.driver.execute_script(rows), from_file, encoding)
            want = subprocess.run([CORV00_SIZE], input=data, capture_output=True, env={}).stdout.decode("utf-8-sig")
            self.assertEqual([r[1] for r in json.loads(from_file)],
                             [r["name"] for r in csv.DictReader(io.StringIO(want))], encoding)
            # Opened at its first line.
            self.assertEqual(self.driver.execute_script("return document.getElementById('csv-text').scrollTop"), 0)

    # ---- the project, the link, the printed case ----

    def project_of(self):
        return self.driver.execute_script("return window.corv00project.project")

    def test_project_kept_exported_imported_and_reported(self):
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        self.type_case({"name": "MCC-1", "height": "36", "width": "24", "depth": "12", "ambient": "95",
                        "desired": "80", "watts": "500"})
        self.driver.find_element(By.ID, "add-case").send_keys(Keys.ENTER)
        # A second in SI, typed so; a third the entry refuses.
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="si"]').click()
        self.type_case({"name": "DRV-3", "desired_c": "37.8"})
        self.driver.find_element(By.ID, "add-case").click()
        self.type_case({"name": "BAD, \"quoted\"", "watts": "5x"})
        self.driver.find_element(By.ID, "add-case").click()
        # The same name again replaces that enclosure.
        self.type_case({"name": "MCC-1", "desired_c": "26.7", "watts": "500"})
        self.driver.find_element(By.ID, "add-case").click()
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="screens"]').click()
        self.driver.find_element(By.ID, "mode-project").click()
        self.driver.find_element(By.ID, "p-project").send_keys("Line 4 retrofit" + Keys.TAB)
        self.driver.find_element(By.ID, "p-prepared_by").send_keys("A. Engineer" + Keys.TAB)
        # Kept by the browser: a new load has it.
        self.open_page()
        self.driver.find_element(By.ID, "mode-project").click()
        cases = self.project_of()["cases"]
        self.assertEqual([c["name"] for c in cases], ["MCC-1", "DRV-3", 'BAD, "quoted"'])
        self.assertEqual(cases[1]["desired_c"], "37.8")
        self.assertEqual(self.project_of()["details"]["project"], "Line 4 retrofit")
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#project-cases tbody tr")
        self.assertEqual([r.find_element(By.TAG_NAME, "th").text for r in rows], ["MCC-1", "DRV-3", 'BAD, "quoted"'])
        statuses = [r.find_elements(By.TAG_NAME, "td")[1].text for r in rows]
        self.assertEqual([s.split(":")[0] for s in statuses], ["sized", "sized", "not sized"])
        self.assertIn("Redo from start", statuses[2])
        # Export: corv00-size input, each case as typed (desired_c given in
        # SI by one and in F by none else, so the other cases convert).
        exported = self.download("project-export", "project.csv", 10).decode()
        self.assertEqual(exported, self.driver.execute_script("return window.corv00project.projectCsv()"))
        out, status, message = native(exported)
        self.assertEqual(status, 1, message)
        self.assertEqual(len(list(csv.DictReader(io.StringIO(out.decode())))), 3)
        # Import it back: the same cases.
        self.driver.execute_script("localStorage.clear(); window.corv00project.project.cases.length = 0;"
                                   "window.corv00project.render()")
        path = Path(self.downloads) / "project.csv"
        self.driver.find_element(By.ID, "project-import").send_keys(str(path))
        WebDriverWait(self.driver, 10).until(lambda d: len(self.project_of()["cases"]) == 3)
        again = self.driver.execute_script("return window.corv00project.projectCsv()")
        self.assertEqual(again, exported)
        # The project's report, as corv00-size --report gives it for those rows.
        report = self.download("project-report", "project-report.html", 1000)
        args = self.report_args()
        self.assertEqual(dict(zip(args[::2], args[1::2])), {"--project": "Line 4 retrofit", "--prepared-by": "A. Engineer"})
        self.assertEqual(report, native_report(exported, *self.report_args()))
        self.assertIn(b"A. Engineer", report)
        # By keyboard alone: Remove on the second enclosure.
        remove = self.driver.find_elements(By.CSS_SELECTOR, "#project-cases button[data-remove]")[1]
        remove.send_keys(Keys.ENTER)
        self.assertEqual([c["name"] for c in self.project_of()["cases"]], ["MCC-1", 'BAD, "quoted"'])
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("data-remove"), "1")
        self.driver.find_elements(By.CSS_SELECTOR, "#project-cases button[data-open]")[0].send_keys(Keys.ENTER)
        self.assertEqual(self.figure("ac_btuh"), "2036 BTU/h")

    def test_project_imports_semicolon_file_with_decimal_commas(self):
        # Beside semicolons a comma in a number is its decimal point, as
        # corv00-size reads it; in a name it stays a comma.
        text = ("name;height;width;depth;covered;ambient;desired;measured;watts;nema;heater\n"
                '"B, line 2";36,5;24;12,25;;95;80,5;;500;N;\nC;48;36;12;T;70;100;;200;Y;U\n')
        self.open_page()
        self.driver.execute_script("localStorage.clear()")
        self.open_page()
        self.driver.find_element(By.ID, "mode-project").click()
        path = Path(self.downloads) / "semicolons.csv"
        path.write_text(text)
        self.driver.find_element(By.ID, "project-import").send_keys(str(path))
        WebDriverWait(self.driver, 10).until(lambda d: len(self.project_of()["cases"]) == 2)
        cases = self.project_of()["cases"]
        self.assertEqual((cases[0]["name"], cases[0]["height"], cases[0]["desired"]), ("B, line 2", "36.5", "80.5"))
        exported = self.driver.execute_script("return window.corv00project.projectCsv()")
        self.assertEqual(native(exported, "--json")[0], native(text, "--json")[0])

    def report_args(self):
        """The project fields the page's module passes to its report, as corv00-size options."""
        fields = self.driver.execute_script(
            "return window.corv00project.reportOptions ? window.corv00project.reportOptions() : {}")
        dashed = (re.sub(r"[A-Z]", lambda m: "-" + m.group(0).lower(), name) for name in fields)
        return [a for name, value in zip(dashed, fields.values()) for a in (f"--{name}", value)]

    def test_case_link_opens_on_the_same_answer(self):
        self.open_page()
        self.driver.find_element(By.CSS_SELECTOR, 'input[name="units"][value="si"]').click()
        self.type_case({"name": "Pump & <east>", "height_mm": "914.4", "width_mm": "609.6", "depth_mm": "304.8",
                        "covered": "TR", "ambient_c": "35", "desired_c": "26.7", "watts": "500",
                        "min_ambient_c": "-5"})
        self.driver.find_element(By.CSS_SELECTOR, '#case-form [name="heater"][value="I"]').click()
        # The heater sized at the minimum ambient, with its chart.
        self.assertIn("-5.0", self.decision())
        self.assertEqual(len(self.driver.execute_script("return window.corv00.state.result.charts")), 2)
        self.driver.find_element(By.ID, "link-case").send_keys(Keys.ENTER)
        link = self.driver.find_element(By.ID, "case-link").get_attribute("value")
        self.assertTrue(link.startswith(self.server.url), link)
        before = self.drawn_answer()
        self.driver.get("about:blank")
        self.driver.get(link)
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
        self.assertEqual(self.drawn_answer(), before)
        self.assertEqual(self.field("desired_c").get_attribute("value"), "26.7")
        # A fragment is untrusted: only input columns, as text.
        for fragment in ("#height=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&units=%3Cb%3E&x=1&__proto__=1",
                         "#" + "height=1&" * 3000):
            self.driver.get("about:blank")
            self.driver.get(self.server.url + fragment)
            WebDriverWait(self.driver, 20).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
            self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "main img, main b"), [])
            self.assertEqual(self.driver.execute_script(
                "return document.querySelector('input[name=units]:checked').value"), "screens")
        self.assertEqual(self.field("height").get_attribute("value"), "")

    def drawn_answer(self):
        self.driver.execute_script("window.corv00.drawPendingChart()")
        return self.driver.execute_script(NORMALISED + """
            return [inner(document.getElementById('result')),
                    Object.fromEntries(new FormData(document.getElementById('case-form')))]""")

    def test_print_this_case_is_its_report(self):
        self.open_page()
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(() => done(true))")
        self.open_page()
        case = {"name": "MCC-1", "height": "36", "width": "24", "depth": "12", "covered": "T", "ambient": "95",
                "desired": "80", "watts": "500"}
        self.type_case(case)
        got = self.driver.execute_script(
            "const r = window.corv00.caseReport(); let s = '';"
            "for (let i = 0; i < r.length; i += 8192) s += String.fromCharCode(...r.subarray(i, i + 8192));"
            "return btoa(s);")
        row = {"name": "MCC-1", "height": "36", "width": "24", "depth": "12", "covered": "T", "ambient": "95",
               "desired": "80", "measured": "", "watts": "500", "nema": "N", "heater": ""}
        text = ",".join(row) + "\n" + ",".join(row.values()) + "\n"
        self.assertEqual(base64.b64decode(got), native_report(text))
        # The button opens it in a window of its own, styled as the report is.
        page = self.driver.current_window_handle
        self.driver.find_element(By.ID, "print-case").click()
        WebDriverWait(self.driver, 10).until(lambda d: len(d.window_handles) == 2)
        self.driver.switch_to.window([h for h in self.driver.window_handles if h != page][0])
        try:
            WebDriverWait(self.driver, 10).until(lambda d: "QX-5303-LC" in d.find_element(By.TAG_NAME, "body").text)
            self.assertTrue(self.driver.current_url.endswith("print/case-report.html"))
        finally:
            self.driver.close()
            self.driver.switch_to.window(page)

    # ---- installable ----

    def test_manifest_and_the_offline_file_list(self):
        # Every file of the site is kept for offline use, and no other.
        kept = set(re.findall(r'"([^"]+)"', re.search(r"FILES\s*=\s*\[(.*?)\];", (Path(SITE) / "sw.js").read_text(),
                                                      re.S).group(1)))
        site = {str(p.relative_to(SITE)) for p in Path(SITE).rglob("*") if p.is_file() and p.name not in (".stamp",
                                                                                                           "sw.js")}
        self.assertEqual(kept - {"./"}, site)
        # Every module is fetched at the start, none only once its importer has run.
        html = (Path(SITE) / "index.html").read_text()
        starts = r'<link rel="modulepreload" href="([^"]+)">|<script type="module" src="([^"]+)"[^>]*>'
        preloaded = {a or b for a, b in re.findall(starts, html)}
        self.assertEqual(preloaded, {f for f in site if f.endswith((".js", ".mjs"))})
        self.open_page()
        manifest = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const href = document.querySelector('link[rel=manifest]').href;
            fetch(href).then(r => r.json()).then(async (m) => {
              const icons = await Promise.all(m.icons.map(i => fetch(new URL(i.src, href)).then(r => r.ok)));
              done({ m, icons });
            }, (e) => done(String(e)));""")
        self.assertEqual(manifest["icons"], [True] * len(manifest["m"]["icons"]))
        self.assertEqual(manifest["m"]["display"], "standalone")
        self.assertEqual(manifest["m"]["start_url"], "./")

    def test_screenshots_at_desktop_and_phone_widths(self):
        # Pictures to look at (CORV00_SCREENSHOTS names the folder); the phone's page never scrolls sideways.
        folder = Path(os.environ.get("CORV00_SCREENSHOTS") or tempfile.mkdtemp(prefix="corv00-shots-"))
        folder.mkdir(parents=True, exist_ok=True)
        try:
            for width in (1280, 390):
                self.driver.set_window_size(width, 1000)
                self.open_page()
                self.type_case({"name": "MCC-1", "height": "36", "width": "24", "depth": "12", "ambient": "95",
                                "desired": "80", "watts": "500"})
                self.driver.execute_script("window.corv00.drawPendingChart()")
                self.assertLessEqual(self.driver.execute_script("return document.documentElement.scrollWidth"),
                                     self.driver.execute_script("return window.innerWidth"), width)
                self.driver.find_element(By.ID, "result").screenshot(str(folder / f"case-{width}.png"))
                self.driver.find_element(By.ID, "mode-table").click()
                self.driver.execute_script("arguments[0].value = arguments[1]",
                                           self.driver.find_element(By.ID, "csv-text"), PANELS)
                self.driver.find_element(By.ID, "size-table").click()
                self.driver.save_screenshot(str(folder / f"table-{width}.png"))
                # A long file opened: the box shows its first line.
                long_file = folder / "long.csv"
                long_file.write_text(PANELS + "".join(f"ROW-{i},36,24,12,,95,80,,{i},N,\n" for i in range(400)))
                self.driver.find_element(By.ID, "csv-file").send_keys(str(long_file))
                WebDriverWait(self.driver, 10).until(lambda d: "ROW-399" in d.execute_script(
                    "return document.getElementById('csv-text').value"))
                self.assertEqual(self.driver.execute_script(
                    "const t = document.getElementById('csv-text'); return [t.scrollTop, t.scrollLeft]"), [0, 0])
        finally:
            self.driver.set_window_size(1280, 1000)
        print(f"screenshots in {folder}", file=sys.stderr)



def main():
    global SITE, CORV00_SIZE, AXE
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    SITE, CORV00_SIZE = sys.argv[1], sys.argv[2]
    AXE = sys.argv[3] if len(sys.argv) == 4 and os.path.exists(sys.argv[3]) else None
    missing = [what for what, ok in (("the built site (scripts/web.sh --build-only)",
                                      os.path.exists(os.path.join(SITE, "module/corv00_core.wasm"))),
                                     ("python3-selenium", webdriver is not None),
                                     ("chromium", chromium_binary() is not None),
                                     ("chromium-driver", shutil.which("chromedriver") is not None)) if not ok]
    if missing:
        print("skipped: no " + ", no ".join(missing))
        return SKIP
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
