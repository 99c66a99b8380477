// Opens Config/ui.html in Debian's Chromium with window.ue.orlixai replaced by a recording stub.
import { chromium } from "playwright-core";
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { fileURLToPath, pathToFileURL } from "node:url";
import os from "node:os";
import path from "node:path";

const Here = path.dirname(fileURLToPath(import.meta.url));
export const PagePath = process.env.ORLIX_WEBUI_PAGE || path.resolve(Here, "../../Config/ui.html");
export const ScreenshotDir = process.env.ORLIX_WEBUI_SCREENSHOTS || path.resolve(Here, "../../build/webui-screenshots");
// The panel's version and backend origin as the page's placeholders receive them.
export const PreparedVersion = "0.7.1";
export const PreparedBackend = "https://orlix.example";
// Screenshots show each state at the dock width and at a wide panel.
const ScreenshotWidths = [480, 1280];

// The page as the panel prepares it: the two placeholders filled in, written to a file of its own.
let PreparedPage = "";
function preparedPageUrl() {
  if (!PreparedPage) {
    const Folder = mkdtempSync(path.join(os.tmpdir(), "orlix-webui-"));
    process.on("exit", () => rmSync(Folder, { recursive: true, force: true }));
    PreparedPage = path.join(Folder, "ui.html");
    writeFileSync(PreparedPage, readFileSync(PagePath, "utf8").replaceAll("{{ORLIXAI_VERSION}}", PreparedVersion)
      .replaceAll("{{ORLIXAI_BACKEND_URL}}", PreparedBackend));
  }
  return pathToFileURL(PreparedPage).href;
}

// Every script-callable function of the bridge, under the lower-case name the page uses.
export const BridgeFunctions = [
  "sendmessage", "sendmessagewithimages", "sendmessagewithrefs", "abort", "answerquestion", "getactiveblueprintpath", "getserverstatus",
  "enqueuemessage", "steernow", "steerqueued", "removequeued", "movequeued", "editqueued", "getqueuejson",
  "getmodel", "setmodel", "getavailablemodels", "getthinkingmode", "setthinkingmode", "getthinkingbudgettokens", "geteffortlevel",
  "seteffortlevel", "getfastmode", "setfastmode", "iscodexnoticeseen", "markcodexnoticeseen", "getcodexenvwarning", "hasapikey",
  "setapikey", "clearapikey", "opensettings", "getsourcecodeeditors", "getplaneditor", "setplaneditor",
  "beginorlixlogin", "pollorlixlogin", "orlixlogout", "hasorlixsession", "getsessionemail", "istelemetryconsentknown",
  "istelemetryconsented", "accepttelemetryconsent", "checkforupdate", "autocheckforupdate", "installupdate", "restarteditor",
  "openasset", "searchassets", "getclipboard", "setclipboard", "getclipboardimage", "readimagebase64", "openinbrowser",
  "listsessions", "loadsession", "deletesession", "newsession", "setsessionid", "savetabstate", "loadtabstate", "buildplan",
  "openplanineditor", "initprojectcontext", "getprojectcontextstatus", "dismissonboarding", "getimportsources", "importsources",
  "acceptchanges", "rejectchanges", "reapplychanges", "requestdiffstate"];

export const Callbacks = ["onInitialState", "onBlueprintChanged", "onAgentStopped", "onAgentEvent", "onUserMessageBroadcast",
  "onAgentStarted", "onQueueState", "onSessionIdAssigned", "onDiffReady", "onDiffResolved", "onOrlixLoginResult",
  "onOrlixLoginPollResult", "onTelemetryConsentResult", "onUpdateCheckResult", "onUpdateInstallResult", "onClipboardImage",
  "onClipboardImageEmpty"];

// Installed before the page's own script: records each call as [name, args] and answers with the configured reply
// (a value, or by name a list of values used one after the other). Unknown names are recorded as faults.
function installStub({ Names, Replies }) {
  window.__calls = [];
  window.__unknownCalls = [];
  window.__replies = Replies;
  const Target = {};
  for (const Name of Names) {
    Target[Name] = (...Args) => {
      window.__calls.push([Name, Args]);
      const Reply = window.__replies[Name];
      return Promise.resolve(Array.isArray(Reply) && Reply.__sequence ? Reply.shift() : Reply);
    };
  }
  const Bridge = new Proxy(Target, {
    get(Object, Name) {
      if (typeof Name === "string" && !(Name in Object) && Name !== "then") { window.__unknownCalls.push(Name); }
      return Object[Name];
    }
  });
  window.ue = { orlixai: Bridge };
}

// Splits Text into the deltas of a streamed reply, of Smallest to Largest characters, the same for a given seed.
export function textPieces(Text, Seed, Smallest, Largest) {
  const List = [];
  let State = Seed;
  for (let At = 0; At < Text.length;) {
    State = (State * 1103515245 + 12345) % 2147483648;
    const Size = Smallest + (State >> 8) % (Largest - Smallest + 1);
    List.push(Text.slice(At, At + Size));
    At += Size;
  }
  return List;
}

// Installed before the page's own script when the test drives the page's frames: the page's animation frames run, and
// its performance clock moves on by a frame period, only when the test runs a frame (window.__frames.run), so that
// what the page does in a frame depends neither on how fast this machine renders nor on how long the page's work took.
// The browser still renders on its own: layout and the observers of sizes and visibility follow the page as ever.
// window.__frames.slow(Ms) makes each reading of the clock move it on by Ms, as on a machine so busy that every step
// the page times takes that long.
function installFrameDriver({ FramePeriodMs }) {
  const RenderFrame = window.requestAnimationFrame.bind(window);
  const Due = new Map();
  let LastId = 0;
  let Now = 0;
  let StepMs = 0;
  performance.now = () => (Now += StepMs);
  window.requestAnimationFrame = (Callback) => { Due.set(++LastId, Callback); return LastId; };
  window.cancelAnimationFrame = (Id) => { Due.delete(Id); };
  window.__frames = {
    run() {
      Now += FramePeriodMs;
      const Callbacks = Array.from(Due.values());
      Due.clear();
      for (const Callback of Callbacks) { Callback(Now); }
    },
    due: () => Due.size,
    slow(Ms) { StepMs = Ms; },
    // A task after the ones the page posted so far (a frame's drawing runs in a task of its own).
    task: () => new Promise((Resolve) => { const Channel = new MessageChannel(); Channel.port1.onmessage = Resolve; Channel.port2.postMessage(0); }),
    // The browser's next rendering, and the tasks it queued.
    rendered: () => new Promise((Resolve) => RenderFrame(() => setTimeout(Resolve, 0)))
  };
}

// Streams Text as a reply into a page whose frames the browser runs (not bFrames), in deltas of 60 characters, each
// in a task of its own as the editor's scripts deliver them, while every frame that changes the messages view costs
// 25 ms more (as layout and paint of new text cost on a busy machine), until the reply holds Items list items. Returns
// the frames rendered while the deltas arrived and in all, and the reply's items and its last item's text.
export async function streamIntoSlowPage(Harness, Text, Items) {
  const Deltas = [];
  for (let At = 0; At < Text.length; At += 60) { Deltas.push(Text.slice(At, At + 60)); }
  await Harness.callback("onAgentStarted");
  return Harness.Page.evaluate(async ([List, Wanted]) => {
    const View = document.querySelector(".messages:not(.hidden)");
    const Slow = new MutationObserver(() => { for (const Until = performance.now() + 25; performance.now() < Until;) { /* a slow frame */ } });
    Slow.observe(View, { childList: true, subtree: true, characterData: true });
    let Frames = 0;
    let bCounting = true;
    const Count = () => { ++Frames; if (bCounting) { requestAnimationFrame(Count); } };
    requestAnimationFrame(Count);
    window.onAgentEvent("text_start", { type: "text_start" });
    const Channel = new MessageChannel();
    let Next = 0;
    await new Promise((Resolve) => {
      Channel.port1.onmessage = () => {
        window.onAgentEvent("text_delta", { type: "text_delta", text: List[Next++] });
        if (Next < List.length) { Channel.port2.postMessage(0); } else { Resolve(); }
      };
      Channel.port2.postMessage(0);
    });
    const Arrived = Frames;
    window.onAgentEvent("text_end", { type: "text_end" });
    const Reply = Array.from(View.querySelectorAll(".msg.assistant")).pop();
    const count = () => Reply.querySelectorAll("li").length;
    while (count() < Wanted && Frames < 20000) { await new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0))); }
    bCounting = false;
    Slow.disconnect();
    const All = Reply.querySelectorAll("li");
    return { Deltas: List.length, Arrived, Drawn: Frames, Items: All.length, Last: All.length ? All[All.length - 1].textContent : "" };
  }, [Deltas, Items]);
}

// With bSignals (the default) Playwright closes the browser and ends the process on SIGINT, SIGTERM and SIGHUP; a caller
// that stops its other processes on them first passes false and closes the browser itself.
export async function launchBrowser({ bHeadless = true, bSignals = true } = {}) {
  // No time limit of Playwright's own: on a loaded machine a start or a step may take minutes, and a verdict must not
  // depend on that; CTest's timeout still ends a test that hangs.
  return chromium.launch({ executablePath: process.env.ORLIX_CHROMIUM || "/usr/bin/chromium", headless: bHeadless, args: ["--no-sandbox"],
    handleSIGINT: bSignals, handleSIGTERM: bSignals, handleSIGHUP: bSignals, timeout: 0 });
}

// A fresh page on the prepared ui.html; returns helpers bound to it. With bFrames the test drives the page's frames
// (see installFrameDriver); with bClock its timers and dates (Playwright's clock).
export async function openPage(Browser, Replies = {}, { bClock = false, bFrames = false, Viewport = { width: 760, height: 720 } } = {}) {
  const Context = await Browser.newContext({ viewport: Viewport });
  // Clicks, waits and the page's load wait as long as they need (see launchBrowser).
  Context.setDefaultTimeout(0);
  const Page = await Context.newPage();
  const Faults = [];
  Page.on("pageerror", (Error) => Faults.push("page error: " + Error.message));
  Page.on("console", (Message) => { if (Message.type() === "error") { Faults.push("console error: " + Message.text()); } });
  if (bClock) { await Page.clock.install({ time: 0 }); }
  await Page.addInitScript(installStub, { Names: BridgeFunctions, Replies });
  if (bFrames) { await Page.addInitScript(installFrameDriver, { FramePeriodMs: 16 }); }
  await Page.goto(preparedPageUrl());
  // A paused clock moves only through Page.clock.runFor, so timer-driven behaviour is checked without waiting.
  if (bClock) { await Page.clock.pauseAt(60000); }
  const Harness = {
    Page,
    Faults,
    async calls(Name) {
      const All = await Page.evaluate(() => window.__calls);
      return Name ? All.filter((Call) => Call[0] === Name).map((Call) => Call[1]) : All;
    },
    async clearCalls() { await Page.evaluate(() => { window.__calls.length = 0; }); },
    async reply(Name, Value) { await Page.evaluate(([N, V]) => { window.__replies[N] = V; }, [Name, Value]); },
    async replySequence(Name, Values) { await Page.evaluate(([N, V]) => { const List = V.slice(); List.__sequence = true; window.__replies[N] = List; }, [Name, Values]); },
    // Runs one callback the way the editor's scripts do: "window.onX && window.onX(args)".
    async callback(Name, ...Args) {
      await Page.evaluate(([N, A]) => window[N] && window[N](...A), [Name, Args]);
      await Harness.settle();
    },
    // One frame of the page, then the browser's rendering of what it changed.
    async settle() {
      if (bClock) { await Page.clock.runFor(1); return; }
      if (bFrames) {
        await Page.evaluate(async () => { window.__frames.run(); await window.__frames.task(); await window.__frames.rendered(); });
        return;
      }
      await Page.evaluate(() => new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0))));
    },
    async signIn(Overrides = {}) {
      const Args = Object.assign({ blueprint: "/Game/BP_Hero", server: true, key: true, model: "Claude Sonnet", mode: "adaptive", modeName: "Adaptive",
        budget: 8000, effort: "high", signedIn: true, email: "dev@example.com", consentKnown: true, consented: true }, Overrides);
      await Harness.callback("onInitialState", Args.blueprint, Args.server, Args.key, Args.model, Args.mode, Args.modeName, Args.budget,
        Args.effort, Args.signedIn, Args.email, Args.consentKnown, Args.consented);
    },
    // One picture per screenshot width, named <name>-<width>.png; the page goes back to its own size afterwards.
    async screenshot(Name) {
      mkdirSync(ScreenshotDir, { recursive: true });
      const Size = Page.viewportSize();
      for (const Width of ScreenshotWidths) {
        await Page.setViewportSize({ width: Width, height: Size.height });
        await Harness.settle();
        await Page.screenshot({ path: path.join(ScreenshotDir, Name + "-" + Width + ".png") });
      }
      await Page.setViewportSize(Size);
      await Harness.settle();
    },
    async visible(Selector) { return Page.locator(Selector).first().isVisible(); },
    async text(Selector) { return Page.locator(Selector).first().textContent(); },
    async unknownCalls() { return Page.evaluate(() => window.__unknownCalls); },
    async close() { await Context.close(); }
  };
  return Harness;
}
