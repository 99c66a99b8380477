// Times the chat page rendering one streamed Markdown reply in headless Chromium: 1 MB in 10,000 "text_delta" events
// and 2 MB in 20,000, each against the same page with the reply's drawing turned off.
// Run: node Bench/WebUI/StreamRender.mjs [rounds]   (needs `npm ci` in Tests/WebUI, see scripts/setup.sh)
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import os from "node:os";
import path from "node:path";

const Here = path.dirname(fileURLToPath(import.meta.url));
const PageFile = path.resolve(Here, "../../Config/ui.html");
// 10,000 deltas to the megabyte, so twice the answer is twice the events.
const DeltasPerMegabyte = 10000;
const Sizes = [1 << 20, 2 << 20];

// A model's long answer: headings, paragraphs with emphasis, inline code and links, nested lists, tables, quotes
// and fenced code, repeated to the wanted length.
function makeMarkdown(Length) {
  const Section = (Index) => [
    "## Step " + Index + ": wire the **Jump** input\n\n",
    "Open `/Game/Characters/BP_Hero` and add the *InputAction Jump* event. See https://docs.example.com/input/" + Index + " for the details, ",
    "and keep the [character guide](https://docs.example.com/guide) at hand. The node is `K2Node_InputAction_" + Index + "`.\n\n",
    "- Add the event node\n  - set its action to `IA_Jump`\n  - leave *Consume Input* on\n- Connect **Pressed** to `Jump`\n- Compile\n\n",
    "| Pin | Type | Connected to |\n|:--|:--:|--:|\n| Pressed | exec | Jump |\n| Released | exec | StopJumping |\n| Key | struct | - |\n\n",
    "> A note: the character's `JumpMaxCount` decides double jumps.\n\n",
    "```cpp\nvoid AHero::Jump" + Index + "()\n{\n    Super::Jump();\n    UE_LOG(LogTemp, Log, TEXT(\"jump %d\"), " + Index + ");\n}\n```\n\n"].join("");
  let Text = "";
  for (let Index = 1; Text.length < Length; ++Index) { Text += Section(Index); }
  return Text.slice(0, Length);
}

function chunks(Text) {
  const Count = Math.round(Text.length / (1 << 20) * DeltasPerMegabyte);
  return Array.from({ length: Count }, (_, Index) => Text.slice(Math.floor(Index * Text.length / Count), Math.floor((Index + 1) * Text.length / Count)));
}

// Child process: time one streamed reply per round on the page at ORLIX_WEBUI_PAGE and print the times as JSON.
async function measure(Length, Rounds) {
  const { launchBrowser, openPage } = await import("../../Tests/WebUI/PageHarness.mjs");
  const Browser = await launchBrowser();
  const Times = [];
  try {
    const Pieces = chunks(makeMarkdown(Length));
    for (let Round = 0; Round < Rounds; ++Round) {
      const Harness = await openPage(Browser, { loadtabstate: "", getqueuejson: "[]" }, { Viewport: { width: 760, height: 720 } });
      await Harness.signIn();
      // Each delta arrives in a task of its own, as the editor's scripts do, so frames fall between them.
      Times.push(await Harness.Page.evaluate(async (List) => {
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
        document.body.getBoundingClientRect();
        await new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0)));
        return performance.now() - Start;
      }, Pieces));
      if (Harness.Faults.length) { throw new Error(Harness.Faults.join("; ")); }
      await Harness.close();
    }
  } finally {
    await Browser.close();
  }
  console.log(JSON.stringify(Times));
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

function runChild(Page, Length, Rounds) {
  const Child = spawnSync(process.execPath, [fileURLToPath(import.meta.url), "--measure", String(Length), String(Rounds)],
    { env: Object.assign({}, process.env, { ORLIX_WEBUI_PAGE: Page }), encoding: "utf8", maxBuffer: 1 << 20 });
  if (Child.status !== 0) { throw new Error("measuring failed: " + Child.stderr); }
  return JSON.parse(Child.stdout.trim().split("\n").pop());
}

const Median = (List) => List.slice().sort((A, B) => A - B)[List.length >> 1];
const Load = () => os.loadavg().map((Value) => Value.toFixed(1)).join(" ");

if (process.argv[2] === "--measure") {
  await measure(Number(process.argv[3]), Number(process.argv[4]));
} else {
  const Rounds = Number(process.argv[2] || 5);
  const Folder = mkdtempSync(path.join(os.tmpdir(), "orlix-stream-bench-"));
  try {
    const Without = pageWithoutDrawing(Folder);
    console.log(os.cpus().length + " cores (" + os.cpus()[0].model + "), load average " + Load() + " at the start; " + Rounds + " rounds, fresh page each");
    const Medians = {};
    for (const Length of Sizes) {
      const Off = runChild(Without, Length, Rounds);
      const On = runChild(PageFile, Length, Rounds);
      Medians[Length] = Median(On);
      console.log((Length >> 20) + " MB in " + (Length / (1 << 20) * DeltasPerMegabyte).toLocaleString("en-US") + " deltas: rendered median " + Median(On).toFixed(0) + " ms (" +
        Math.min(...On).toFixed(0) + "-" + Math.max(...On).toFixed(0) + "), drawing off median " + Median(Off).toFixed(0) + " ms (" +
        Math.min(...Off).toFixed(0) + "-" + Math.max(...Off).toFixed(0) + "), ratio " + (Median(On) / Median(Off)).toFixed(2) + " (target under 2)");
    }
    console.log("2 MB / 1 MB rendered: " + (Medians[Sizes[1]] / Medians[Sizes[0]]).toFixed(2) + " (target within 2.2); load average " + Load() + " at the end");
  } finally {
    rmSync(Folder, { recursive: true, force: true });
  }
}
