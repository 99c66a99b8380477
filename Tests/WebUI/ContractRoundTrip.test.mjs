// The editor's script builders against the real page: each script that PageScriptCases prints runs in Chromium
// the way the editor runs it, and the page's callback must receive exactly the original values.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { fileURLToPath } from "node:url";
import path from "node:path";
import { launchBrowser, openPage } from "./PageHarness.mjs";

const Here = path.dirname(fileURLToPath(import.meta.url));
const CasesProgram = process.env.ORLIX_PAGE_SCRIPT_CASES || path.resolve(Here, "../../build/dbg/Binaries/OrlixPageScriptCases");

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

function readCases() {
  const Output = execFileSync(CasesProgram, { encoding: "utf8" });
  return Output.split("\n").filter(Boolean).map((Line) => JSON.parse(Line));
}

test("every builder's script hands the page's callback exactly the values it was given", async () => {
  const Cases = readCases();
  assert.ok(Cases.length >= 12 * 9, "the program printed its table");
  const Harness = await openPage(Browser, { loadtabstate: "", getqueuejson: "[]" });
  try {
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    // Each callback records its arguments and then runs as the page defines it.
    await Harness.Page.evaluate((Names) => {
      for (const Name of Names) {
        const Original = window[Name];
        window[Name] = (...Args) => { window.__received = Args; return Original(...Args); };
      }
    }, [...new Set(Cases.map((Case) => Case.callback))]);
    for (const Case of Cases) {
      await Harness.Page.evaluate(() => { window.__received = null; });
      // The script text is run as the editor's browser runs it: as a whole, not through the page's own code.
      await Harness.Page.evaluate(Case.script);
      const Received = await Harness.Page.evaluate(() => window.__received);
      assert.deepEqual(Received, Case.expect, Case.callback + " with " + Case.case + ": " + Case.script);
      if (Case.callback === "onUserMessageBroadcast") {
        assert.equal(await Harness.Page.locator(".msg.user").last().textContent(), Case.expect[0], Case.case + " shown as typed");
      }
    }
    assert.equal(await Harness.Page.evaluate(() => window.__pwned), undefined, "no value ran as script");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});
