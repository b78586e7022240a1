#!/usr/bin/env python3
"""Makes doc/web_page.png, the README's picture of the page with the result
screen's case (MCC-1) typed in, with headless Chromium through selenium, on
the wasm build (scripts/web.sh --build-only first).

    scripts/web_picture.py [SITE_DIR]      (build-wasm/site by default)
"""
import base64
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ROOT = Path(__file__).resolve().parents[1]
CASE = {"name": "MCC-1", "height": "36", "width": "24", "depth": "12", "ambient": "95", "desired": "80",
        "watts": "500"}


def main():
    site = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build-wasm/site")
    server = subprocess.Popen([sys.executable, str(ROOT / "scripts/serve_static.py"), str(site), "0"],
                              stdout=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    with tempfile.TemporaryDirectory(prefix="corv00-picture-") as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for a in ("--headless=new", "--no-sandbox", "--disable-gpu", f"--user-data-dir={profile}",
                  "--hide-scrollbars", "--window-size=1200,1000"):
            options.add_argument(a)
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        try:
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                   {"width": 1200, "height": 1000, "deviceScaleFactor": 1, "mobile": False})
            driver.get(url)
            WebDriverWait(driver, 20).until(
                lambda d: d.execute_script("return document.documentElement.dataset.ready === 'true'"))
            for name, value in CASE.items():
                driver.find_element(By.CSS_SELECTOR, f'#case-form [name="{name}"]').send_keys(value)
            driver.find_element(By.CSS_SELECTOR, '#case-form [name="heater"][value="U"]').click()
            driver.execute_script("document.activeElement.blur(); window.scrollTo(0, 0)")
            png = driver.execute_cdp_cmd("Page.captureScreenshot", {"format": "png"})["data"]
            (ROOT / "doc/web_page.png").write_bytes(base64.b64decode(png))
        finally:
            driver.quit()
            server.terminate()
    print("wrote doc/web_page.png")


if __name__ == "__main__":
    main()
