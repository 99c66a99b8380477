// Starts orlix-e2e-services and orlix-editor (a copy of the sample project, a temporary home, the page channel on)
// and plays the chat panel's page in Chromium: window.ue.orlixai is forwarded to the channel, the channel's loads
// and scripts run in the page in order, and every navigation is first put to the plug-in (a refused one is
// answered 204, so the page stays).
import { spawn } from "node:child_process";
import { closeSync, cpSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request as httpRequest } from "node:http";
import { createServer } from "node:net";
import { once } from "node:events";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import os from "node:os";
import path from "node:path";
import { launchBrowser } from "../PageHarness.mjs";

const Here = path.dirname(fileURLToPath(import.meta.url));
const Binaries = path.resolve(Here, "../../../build/dbg/Binaries");
export const EditorPath = process.env.ORLIX_EDITOR || path.join(Binaries, "orlix-editor");
export const ServicesPath = process.env.ORLIX_E2E_SERVICES || path.join(Binaries, "orlix-e2e-services");
export const SampleProject = process.env.ORLIX_SAMPLE_PROJECT || path.resolve(Here, "../../../Samples/DemoProject");

// Generous, so that a sanitizer build on a busy machine still starts in time; the steps wait on state, not time.
export const StartTimeoutMs = 120000;

// The C++ suites, which CTest runs beside this test, reserve each port they pick by a lock on a file of this folder
// held for as long as their process lives (FindFreeLoopbackPort in Tests/Support/LoopbackHttp.cpp).
const PortLocks = path.join(os.tmpdir(), "orlix-test-ports");

// One request on a connection of its own. A kept-alive connection can be closed by the server's idle time-out just as
// the next request is written on it, which a busy machine makes likely (and fetch reports only as "fetch failed").
function send(Method, Url, Headers, Body) {
  const Payload = Body === undefined ? undefined : JSON.stringify(Body);
  return new Promise((Resolve, Reject) => {
    const Request = httpRequest(Url, { method: Method, agent: false,
      headers: Object.assign({ "Content-Type": "application/json" }, Headers, Payload === undefined ? {} : { "Content-Length": Buffer.byteLength(Payload) }) },
      (Reply) => {
        const Chunks = [];
        Reply.on("data", (Chunk) => Chunks.push(Chunk));
        Reply.on("end", () => Resolve({ Status: Reply.statusCode, Text: Buffer.concat(Chunks).toString("utf8") }));
        Reply.on("error", Reject);
      });
    Request.on("error", (Failure) => Reject(new Error(Method + " " + Url + " failed: " + Failure.message)));
    Request.end(Payload);
  });
}

// Takes the lock of Port the suites take, in a child that holds it until release() (or until this process ends and the
// child's input closes); resolves to null when another process holds it.
async function reservePort(Port) {
  mkdirSync(PortLocks, { recursive: true });
  const Holder = spawn("flock", ["--nonblock", path.join(PortLocks, String(Port)), "sh", "-c", "echo locked; exec cat"],
    { stdio: ["pipe", "pipe", "ignore"] });
  const Lines = createInterface({ input: Holder.stdout });
  const [First] = await Promise.race([once(Lines, "line"), once(Holder, "exit").then(() => [null])]);
  if (First !== "locked") { return null; }
  return {
    async release() {
      Holder.stdin.end();
      await exited(Holder);
    }
  };
}

// A port nothing is bound to and no other test has reserved, below the system's ephemeral range: the kernel takes the
// source port of every outgoing connection from that range, so a port it picked (listen on 0) can be taken by a
// connection of another test on a busy machine in the seconds before the editor binds it. Reserved as the C++ suites
// reserve theirs, so that none of them picks it in those seconds either; release() gives it back.
async function freePort() {
  let EphemeralStart = 32768;
  try { EphemeralStart = Number(readFileSync("/proc/sys/net/ipv4/ip_local_port_range", "utf8").trim().split(/\s+/)[0]) || EphemeralStart; } catch { }
  const Lowest = 10000;
  const Highest = Math.max(EphemeralStart, Lowest + 1000) - 1;
  for (let Attempt = 0; Attempt < 1000; ++Attempt) {
    const Port = Lowest + Math.floor(Math.random() * (Highest - Lowest + 1));
    const Server = createServer();
    const bFree = await new Promise((Resolve) => {
      Server.once("error", () => Resolve(false));
      Server.listen({ port: Port, host: "127.0.0.1", exclusive: true }, () => Resolve(true));
    });
    if (!bFree) { continue; }
    Server.close();
    await once(Server, "close");
    const Reserved = await reservePort(Port);
    if (Reserved) { return { Port, release: Reserved.release }; }
  }
  throw new Error("no free loopback port below " + EphemeralStart);
}

// Resolves once Child has exited, by itself or by a signal (Ctrl+C reaches every process of the terminal's group).
async function exited(Child) {
  if (Child.exitCode === null && Child.signalCode === null) { await once(Child, "exit"); }
}

async function waitFor(Check, What, TimeoutMs = StartTimeoutMs) {
  const Deadline = Date.now() + TimeoutMs;
  for (;;) {
    const Value = await Check();
    if (Value) { return Value; }
    if (Date.now() > Deadline) { throw new Error("timed out waiting for " + What); }
    await new Promise((Resolve) => setTimeout(Resolve, 50));
  }
}

// The mock backend and model service; "release" lets the held model reply go.
async function startServices(Args) {
  const Child = spawn(ServicesPath, Args, { stdio: ["pipe", "pipe", "inherit"] });
  const Lines = createInterface({ input: Child.stdout });
  const Iterator = Lines[Symbol.asyncIterator]();
  const First = await Iterator.next();
  if (First.done) { throw new Error("orlix-e2e-services printed nothing"); }
  const Origins = JSON.parse(First.value);
  return {
    ...Origins,
    async release() {
      Child.stdin.write("release\n");
      const Answer = await Iterator.next();
      if (Answer.value !== "released") { throw new Error("services did not release: " + Answer.value); }
    },
    async stop() {
      Child.stdin.end();
      await exited(Child);
    }
  };
}

// A temporary home, and the project: the one given, as it is, or a fresh copy of the sample project.
function prepareFolders(Root, GivenProject) {
  const Home = path.join(Root, "home");
  mkdirSync(path.join(Home, ".orlix"), { recursive: true, mode: 0o700 });
  // The MiniMax model speaks the Anthropic stream at a base URL the environment names: the mock model service.
  writeFileSync(path.join(Home, ".orlix", "settings.json"), JSON.stringify({ model: "MiniMax-M2.7", thinking_mode: "disabled" }));
  if (GivenProject) { return { Home, Project: GivenProject }; }
  const Project = path.join(Root, "DemoProject");
  mkdirSync(Project);
  cpSync(path.join(SampleProject, "DemoProject.uproject"), path.join(Project, "DemoProject.uproject"));
  for (const Folder of ["Content", "Source"]) {
    cpSync(path.join(SampleProject, Folder), path.join(Project, Folder), { recursive: true });
  }
  return { Home, Project };
}

// A stored sign-in to the mock backend, as the plug-in keeps it after a device sign-in there: one file per backend
// host (its port included), owner-only.
function storeSignIn(Home, Backend) {
  const Host = new URL(Backend).host.toLowerCase().replace(/[^a-z0-9.-]/g, "-");
  writeFileSync(path.join(Home, ".orlix", "credentials-" + Host + ".json"),
    JSON.stringify({ token: "e2e-session", machine_id: "e2e-machine", user_id: "u-1", email: "dev@example.com", display_name: "Dev" }),
    { mode: 0o600 });
}

const EditorLogPath = (Root) => path.join(Root, "editor.log");
const EditorLogLinesShown = 80;

// The last lines the editor logged in this session, headed, to append to a failure's message.
function editorLogTail(Root) {
  const Lines = existsSync(EditorLogPath(Root)) ? readFileSync(EditorLogPath(Root), "utf8").trimEnd().split("\n") : [];
  return "\n--- the editor's log, its last " + EditorLogLinesShown + " lines ---\n" + Lines.slice(-EditorLogLinesShown).join("\n");
}

// The editor process and an authorised client of its page channel.
async function startEditor(Services, Folders, Root) {
  // Two different ports: a port reserved here cannot be reserved again.
  const Ports = [await freePort(), await freePort()];
  const releasePorts = () => Promise.all(Ports.map((Reserved) => Reserved.release()));
  const [ChannelPort, ToolPort] = Ports.map((Reserved) => Reserved.Port);
  const OpenedUrls = path.join(Root, "opened-urls.txt");
  const ToolToken = "e2e-tool-token";
  const Env = {
    ...process.env,
    HOME: Folders.Home,
    ORLIXAI_PORT: String(ToolPort),
    ORLIXAI_SERVER_TOKEN: ToolToken,
    ORLIX_BACKEND_URL: Services.backend,
    ORLIX_RELEASE_FEED_URL: Services.backend + "/releases/latest.json",
    ORLIX_TELEMETRY_DISABLE: "1",
    ORLIX_HTTP_LOOPBACK_ONLY: "1",
    MINIMAX_BASE_URL: Services.models,
    MINIMAX_API_KEY: "e2e-key",
    ORLIX_URL_OPENER: path.join(Here, "record-url.sh"),
    ORLIX_E2E_OPENED_URLS: OpenedUrls
  };
  for (const Name of ["ANTHROPIC_API_KEY", "OPENAI_API_KEY", "OPENAI_BASE_URL"]) { delete Env[Name]; }
  const TokenFile = path.join(Folders.Project, "Saved", "PageChannel.json");
  // An editor started again on the project must not be taken for the one before it.
  rmSync(TokenFile, { force: true });
  // The editor's log goes to a file of the session (every start appends to it), so that a failure's own message
  // leads the test's output and the log's end follows it (see withEditorSession).
  const Log = openSync(EditorLogPath(Root), "a");
  const Child = spawn(EditorPath, ["--project", Folders.Project, "--page-channel-port", String(ChannelPort),
    "--substitute-program", "/usr/bin/swift", path.join(Here, "fake-swift.sh")], { env: Env, stdio: ["ignore", "ignore", Log] });
  closeSync(Log);
  let bExited = false;
  Child.on("exit", () => { bExited = true; });
  let Token = "";
  try {
    Token = await waitFor(() => {
      if (bExited) { throw new Error("orlix-editor exited with " + Child.exitCode); }
      try { return JSON.parse(readFileSync(TokenFile, "utf8")).token; } catch { return null; }
    }, "the page channel's token file");
  } catch (Failure) {
    if (!bExited) { Child.kill("SIGKILL"); }
    await releasePorts();
    throw Failure;
  }
  const Origin = "http://127.0.0.1:" + ChannelPort;
  async function request(Method, Route, Body) {
    const Reply = await send(Method, Origin + Route, { Authorization: "Bearer " + Token }, Body);
    if (Reply.Status < 200 || Reply.Status > 299) { throw new Error(Method + " " + Route + " answered " + Reply.Status + ": " + Reply.Text); }
    return Reply.Text ? JSON.parse(Reply.Text) : {};
  }
  return {
    request,
    // A tool of the plug-in's tool server, as an outside agent calls it.
    async tool(Name, Body) {
      const Reply = await send("POST", "http://127.0.0.1:" + ToolPort + "/api/v1/" + Name, { "X-Orlix-Token": ToolToken }, Body);
      return JSON.parse(Reply.Text);
    },
    openedUrls: () => (existsSync(OpenedUrls) ? readFileSync(OpenedUrls, "utf8").split("\n").filter(Boolean) : []),
    // Quits the editor and gives its ports back; resolves to its exit code.
    async stop() {
      let Code = Child.exitCode;
      if (!bExited) {
        Child.kill("SIGTERM");
        [Code] = await once(Child, "exit");
      }
      await releasePorts();
      return Code;
    }
  };
}

// Run in the page once the editor has bound objects into the browser, as the editor's browser injects them: each
// call of window.ue.<object>.<name>(...) goes to the editor and its promise settles with the function's result.
function installBoundObjects(Names) {
  window.ue = window.ue || {};
  for (const ObjectName of Names) {
    window.ue[ObjectName] = new Proxy({}, {
      get(Target, Name) {
        if (typeof Name !== "string" || Name === "then") { return undefined; }
        return (...Args) => window.__orlixBridgeCall(ObjectName, Name, Args);
      }
    });
  }
}

// The chat panel's browser, played by a Chromium page until stop().
async function playPanelPage(Editor, Browser) {
  // The panel's browser loads the page it prepared in the project's saved folder; the bridge is bound once it has loaded.
  const Found = await waitFor(async () => (await Editor.request("GET", "/page/browsers")).browsers.find((Item) => /\/Saved\/OrlixAI\/ui\.html$/.test(Item.url)),
    "the chat panel's browser");
  const BrowserId = Found.id;
  const Context = await Browser.newContext({ viewport: { width: 760, height: 820 } });
  // Steps wait as long as the editor needs (its own waits carry their limits).
  Context.setDefaultTimeout(0);
  const Page = await Context.newPage();
  const Faults = [];
  const Navigations = [];
  Page.on("pageerror", (Error) => Faults.push("page error: " + Error.message));
  Page.on("console", (Message) => {
    if (Message.type() === "error") { Faults.push("console error: " + Message.text()); }
    // The page warns when a bridge call fails or throws.
    if (Message.type() === "warning" && Message.text().startsWith("bridge ")) { Faults.push("console warning: " + Message.text()); }
    const Where = Message.location();
    Editor.request("POST", "/page/console", { browser: BrowserId, message: Message.text(), source: Where.url || "", line: Where.lineNumber || 0,
      severity: Message.type() === "error" ? "error" : (Message.type() === "warning" ? "warning" : "info") }).catch(() => {});
  });
  await Page.exposeBinding("__orlixBridgeCall", async (Source, ObjectName, Name, Args) => {
    const Reply = await Editor.request("POST", "/page/call", { browser: BrowserId, object: ObjectName, function: Name, arguments: Args });
    return Reply.result;
  });
  // The objects injected into the current document; a new load starts without any.
  let Injected = [];
  async function injectNewlyBound() {
    const Self = (await Editor.request("GET", "/page/browsers")).browsers.find((Item) => Item.id === BrowserId);
    const Fresh = (Self ? Self.bound : []).filter((Name) => !Injected.includes(Name));
    if (Fresh.length) {
      await Page.evaluate(installBoundObjects, Fresh);
      Injected = Injected.concat(Fresh);
    }
  }
  await Page.route("**/*", async (Route) => {
    const Request = Route.request();
    if (!Request.isNavigationRequest()) { await Route.continue(); return; }
    const Answer = await Editor.request("POST", "/page/navigation", { browser: BrowserId, url: Request.url(), popup: false, frame: "",
      redirect: Request.redirectedFrom() !== null, main_frame: Request.frame() === Page.mainFrame() });
    Navigations.push({ url: Request.url(), cancel: Answer.cancel });
    if (Answer.cancel) { await Route.fulfill({ status: 204 }); } else { await Route.continue(); }
  });

  // The channel's actions in order: loads complete before the next action runs; scripts run as the editor wrote them,
  // after the objects the editor has bound by then are in the page.
  let bStopping = false;
  let Next = 0;
  let PumpError = null;
  const Pump = (async () => {
    while (!bStopping) {
      const Batch = await Editor.request("GET", "/page/actions?browser=" + BrowserId + "&after=" + Next + "&wait=1");
      for (const Action of Batch.actions) {
        if (Action.kind === "load_url") {
          await Page.goto(Action.url);
          Injected = [];
          await Editor.request("POST", "/page/load-completed", { browser: BrowserId });
        } else if (Action.kind === "load_string") {
          await Page.setContent(Action.text);
          Injected = [];
          await Editor.request("POST", "/page/load-completed", { browser: BrowserId });
        } else if (Action.kind === "script") {
          await injectNewlyBound();
          // Run without waiting for what the callback starts, as the editor's ExecuteJavascript does.
          await Page.evaluate(Action.text + "\n;undefined");
        }
      }
      Next = Batch.next;
    }
  })().catch((Error) => { if (!bStopping) { PumpError = Error; } });

  return {
    Page,
    Faults,
    Navigations,
    pumpError: () => PumpError,
    async stop() {
      bStopping = true;
      await Pump;
      await Context.close();
    }
  };
}

async function openPanel(Editor, Browser) {
  const Opened = await Editor.request("POST", "/page/open-panel", {});
  if (!Opened.opened) { throw new Error("the chat panel's tab did not open"); }
  return playPanelPage(Editor, Browser);
}

// The whole set-up; Body gets { Page, Editor, Services, Played, Folders, restart }. restart() quits the editor (it
// must exit cleanly) and starts it again on the same project and home with the chat panel open, and resolves to the
// new { Page, Editor, Played }. Everything is stopped whatever happens.
// Options: Project, a project folder to use as it is (else a copy of the sample project); bDemo, the services' demo
// model; bSignedIn, a sign-in stored beforehand; bHeadless (true), false for a browser window; bSignals (true), false
// when the caller stops the session on SIGINT and SIGTERM itself (the browser then leaves them to it).
export async function withEditorSession(Body, { Project = null, bDemo = false, bSignedIn = false, bHeadless = true, bSignals = true } = {}) {
  const Root = mkdtempSync(path.join(os.tmpdir(), "orlix-e2e-"));
  const Folders = prepareFolders(Root, Project);
  const Services = await startServices(bDemo ? ["--demo"] : []);
  if (bSignedIn) { storeSignIn(Folders.Home, Services.backend); }
  let Editor = null;
  let Browser = null;
  let Played = null;
  async function restart() {
    await Played.stop();
    Played = null;
    const ExitCode = await Editor.stop();
    Editor = null;
    if (ExitCode !== 0) { throw new Error("orlix-editor exited with " + ExitCode + " when quit"); }
    Editor = await startEditor(Services, Folders, Root);
    Played = await openPanel(Editor, Browser);
    return { Page: Played.Page, Editor, Played };
  }
  try {
    Editor = await startEditor(Services, Folders, Root);
    Browser = await launchBrowser({ bHeadless, bSignals });
    Played = await openPanel(Editor, Browser);
    await Body({ Page: Played.Page, Editor, Services, Played, Folders, restart });
  } catch (Failure) {
    if (Failure instanceof Error) { Failure.message += editorLogTail(Root); }
    throw Failure;
  } finally {
    if (Played) { await Played.stop(); }
    if (Browser) { await Browser.close(); }
    const ExitCode = Editor ? await Editor.stop() : 0;
    await Services.stop();
    const Tail = editorLogTail(Root);
    rmSync(Root, { recursive: true, force: true });
    if (ExitCode !== 0) { throw new Error("orlix-editor exited with " + ExitCode + Tail); }
  }
}
