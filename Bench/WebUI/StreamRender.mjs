// Times the chat page rendering one streamed Markdown reply in headless Chromium, in deltas of 20-200 characters each
// delivered in a task of its own: 1 MB and 4 MB of prose, of one long list, of one long code block and of mixed
// Markdown, each against the same page with the reply's drawing turned off. Reports the wall time and the longest
// task while the reply streams, and the page thread's CPU time (which the machine's load changes less than the wall
// time) with the parts of it Chromium counts as script, layout and style.
// Run: node Bench/WebUI/StreamRender.mjs [rounds] [kind...]   (needs `npm ci` in Tests/WebUI, see scripts/setup.sh)
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import os from "node:os";
import path from "node:path";
// The page each measuring child opens is the one at ORLIX_WEBUI_PAGE when it starts.
import { launchBrowser, openPage, textPieces } from "../../Tests/WebUI/PageHarness.mjs";

const Here = path.dirname(fileURLToPath(import.meta.url));
const PageFile = path.resolve(Here, "../../Config/ui.html");
const Sizes = [1 << 20, 4 << 20];

// Repeats Piece(1), Piece(2), ... to the wanted length.
function repeated(Length, Piece) {
  const List = [];
  let Total = 0;
  for (let Index = 1; Total < Length; ++Index) { const Text = Piece(Index); List.push(Text); Total += Text.length; }
  return List.join("").slice(0, Length);
}

// A model's answers: paragraphs of prose with emphasis, inline code and links; one list of many items, some nested;
// one fenced code block; and headings, paragraphs, nested lists, tables, quotes and fenced code together.
const Kinds = {
  prose: (Length) => repeated(Length, (Index) => "The hero's **Jump** input is handled in `BP_Hero` (step " + Index + "): the *InputAction Jump* event calls " +
    "`Jump` on press and `StopJumping` on release, and the character's `JumpMaxCount` decides whether a second press in the air jumps again. " +
    "See https://docs.example.com/input/" + Index + " and the [character guide](https://docs.example.com/guide) for the details of each node, " +
    "then compile and save the Blueprint before you try it in the editor's play mode.\n\n"),
  list: (Length) => repeated(Length, (Index) => "- Step " + Index + ": connect **Pressed** of `IA_Jump` to `Jump` on `BP_Hero_" + Index + "`, see https://docs.example.com/" + Index + "\n" +
    (Index % 5 === 0 ? "  - then compile and check the *Consume Input* flag\n" : "")),
  code: (Length) => "```cpp\n" + repeated(Length, (Index) => "void AHero::Jump" + Index + "() { Super::Jump(); UE_LOG(LogTemp, Log, TEXT(\"jump %d\"), " + Index + "); }\n"),
  mixed: (Length) => repeated(Length, (Index) => [
    "## Step " + Index + ": wire the **Jump** input\n\n",
    "Open `/Game/Characters/BP_Hero` and add the *InputAction Jump* event. See https://docs.example.com/input/" + Index + " for the details, ",
    "and keep the [character guide](https://docs.example.com/guide) at hand. The node is `K2Node_InputAction_" + Index + "`.\n\n",
    "- Add the event node\n  - set its action to `IA_Jump`\n  - leave *Consume Input* on\n- Connect **Pressed** to `Jump`\n- Compile\n\n",
    "| Pin | Type | Connected to |\n|:--|:--:|--:|\n| Pressed | exec | Jump |\n| Released | exec | StopJumping |\n| Key | struct | - |\n\n",
    "> A note: the character's `JumpMaxCount` decides double jumps.\n\n",
    "```cpp\nvoid AHero::Jump" + Index + "()\n{\n    Super::Jump();\n    UE_LOG(LogTemp, Log, TEXT(\"jump %d\"), " + Index + ");\n}\n```\n\n"].join(""))
};

// Deltas of 20 to 200 characters, the same cut every run.
const chunks = (Text) => textPieces(Text, 12345, 20, 200);

// Child process: time one streamed reply per round on the page at ORLIX_WEBUI_PAGE and print each round's wall time
// and longest task as JSON.
async function measure(Kind, Length, Rounds) {
  const Browser = await launchBrowser();
  const Rows = [];
  try {
    const Pieces = chunks(Kinds[Kind](Length));
    for (let Round = 0; Round < Rounds; ++Round) {
      const Harness = await openPage(Browser, { loadtabstate: "", getqueuejson: "[]" }, { Viewport: { width: 760, height: 720 } });
      await Harness.signIn();
      // A page in the panel has drawn text before: a short reply of every kind of block first, so that the browser's
      // first text layout and the first parse are not part of the figures.
      await Harness.Page.evaluate(async (Text) => {
        window.onAgentStarted();
        window.onAgentEvent("text_start", { type: "text_start" });
        window.onAgentEvent("text_delta", { type: "text_delta", text: Text });
        window.onAgentEvent("text_end", { type: "text_end" });
        window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
        window.onAgentStopped(false);
        document.body.getBoundingClientRect();
        await new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 100)));
      }, Kinds.mixed(4000) + "\n\n" + Kinds.prose(1000) + "\n\n" + Kinds.list(1000));
      // The page thread's CPU time, from Chromium's own counters read before and after the reply.
      const Cdp = await Harness.Page.context().newCDPSession(Harness.Page);
      await Cdp.send("Performance.enable", { timeDomain: "threadTicks" });
      const counters = async () => Object.fromEntries((await Cdp.send("Performance.getMetrics")).metrics.map((Metric) => [Metric.name, Metric.value]));
      const Before = await counters();
      // Each delta arrives in a task of its own, as the editor's scripts do, so frames fall between them. Tasks over
      // 50 ms are reported by the browser; the longest of them is the figure (0 when none was that long).
      const Row = await Harness.Page.evaluate(async (List) => {
        let Longest = 0;
        const Observer = new PerformanceObserver((Found) => { for (const Entry of Found.getEntries()) { Longest = Math.max(Longest, Entry.duration); } });
        Observer.observe({ type: "longtask" });
        const Channel = new MessageChannel();
        let Next = 0;
        const Start = performance.now();
        window.onAgentStarted();
        window.onAgentEvent("text_start", { type: "text_start" });
        await new Promise((Resolve) => {
          Channel.port1.onmessage = () => {
            window.onAgentEvent("text_delta", { type: "text_delta", text: List[Next++] });
            if (Next < List.length) { Channel.port2.postMessage(0); } else { Resolve(); }
          };
          Channel.port2.postMessage(0);
        });
        window.onAgentEvent("text_end", { type: "text_end" });
        // The page may draw the last text over the next frames, and a slow draw waits as long as it took: the reply is
        // done at the end of the last frame that changed it (laid out), once 2 s and three frames after it changed nothing.
        let Changes = 0;
        const Watcher = new MutationObserver((Records) => { Changes += Records.length; });
        Watcher.observe(document.querySelector(".messages:not(.hidden)"), { childList: true, subtree: true, characterData: true });
        let Done = performance.now();
        for (let Quiet = 0; Quiet < 3 || performance.now() - Done < 2000;) {
          document.body.getBoundingClientRect();
          await new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0)));
          Watcher.takeRecords().forEach(() => { ++Changes; });
          if (Changes) { Changes = 0; Quiet = 0; Done = performance.now(); } else { ++Quiet; }
        }
        Watcher.disconnect();
        const Time = Done - Start;
        await new Promise((Resolve) => setTimeout(Resolve, 100));
        Observer.disconnect();
        return { Time, Longest };
      }, Pieces);
      const After = await counters();
      const Spent = (Name) => After[Name] - Before[Name];
      Row.Cpu = { Thread: Spent("ThreadTime"), Script: Spent("ScriptDuration"), Layout: Spent("LayoutDuration"), Style: Spent("RecalcStyleDuration") };
      Rows.push(Row);
      if (Harness.Faults.length) { throw new Error(Harness.Faults.join("; ")); }
      await Harness.close();
    }
  } finally {
    await Browser.close();
  }
  console.log(JSON.stringify(Rows));
}

// The same page with the reply's drawing turned off: the deltas still arrive and are taken in, nothing is parsed or built.
function pageWithoutDrawing(Folder) {
  const Page = readFileSync(PageFile, "utf8");
  const Opening = "function drawReply(Reply, bFinal) {";
  if (Page.split(Opening).length !== 2) { throw new Error("Config/ui.html has no single " + Opening); }
  const File = path.join(Folder, "ui-without-drawing.html");
  writeFileSync(File, Page.replace(Opening, Opening + " Reply.Tail = \"\"; return;"));
  return File;
}

function runChild(Page, Kind, Length, Rounds) {
  const Child = spawnSync(process.execPath, [fileURLToPath(import.meta.url), "--measure", Kind, String(Length), String(Rounds)],
    { env: Object.assign({}, process.env, { ORLIX_WEBUI_PAGE: Page }), encoding: "utf8", maxBuffer: 1 << 20 });
  if (Child.status !== 0) { throw new Error("measuring failed: " + Child.stderr); }
  return JSON.parse(Child.stdout.trim().split("\n").pop());
}

const Median = (List) => List.slice().sort((A, B) => A - B)[List.length >> 1];
const Load = () => os.loadavg().map((Value) => Value.toFixed(1)).join(" ");
const Range = (List) => Median(List).toFixed(0) + " ms (" + Math.min(...List).toFixed(0) + "-" + Math.max(...List).toFixed(0) + ")";

if (process.argv[2] === "--measure") {
  await measure(process.argv[3], Number(process.argv[4]), Number(process.argv[5]));
} else {
  const Rounds = Number(process.argv[2] || 3);
  const Chosen = process.argv.length > 3 ? process.argv.slice(3) : Object.keys(Kinds);
  const Folder = mkdtempSync(path.join(os.tmpdir(), "orlix-stream-bench-"));
  try {
    const Without = pageWithoutDrawing(Folder);
    console.log(os.cpus().length + " cores (" + os.cpus()[0].model + "), load average " + Load() + " at the start; " + Rounds + " rounds, fresh page each");
    console.log("Targets: no task over 50 ms; rendered within 2 times drawing off; 4 MB within 4.4 times 1 MB.");
    for (const Kind of Chosen) {
      const Rendered = {};
      for (const Length of Sizes) {
        const Off = runChild(Without, Kind, Length, Rounds).map((Row) => Row.Time);
        const On = runChild(PageFile, Kind, Length, Rounds);
        const Times = On.map((Row) => Row.Time);
        const Cpu = (Name) => Median(On.map((Row) => Row.Cpu[Name])).toFixed(2);
        Rendered[Length] = Median(Times);
        console.log(Kind + ", " + (Length >> 20) + " MB in " + chunks(Kinds[Kind](Length)).length.toLocaleString("en-US") + " deltas: rendered " + Range(Times) +
          ", drawing off " + Range(Off) + ", ratio " + (Median(Times) / Median(Off)).toFixed(2) + ", longest task " + Math.max(...On.map((Row) => Row.Longest)).toFixed(0) +
          " ms; page thread CPU " + Cpu("Thread") + " s (script " + Cpu("Script") + ", layout " + Cpu("Layout") + ", style " + Cpu("Style") + "); load average " + Load());
      }
      console.log(Kind + ": 4 MB / 1 MB rendered " + (Rendered[Sizes[1]] / Rendered[Sizes[0]]).toFixed(2));
    }
    console.log("load average " + Load() + " at the end");
  } finally {
    rmSync(Folder, { recursive: true, force: true });
  }
}
