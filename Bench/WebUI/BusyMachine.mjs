// The chat page's CPU per MB of streamed Markdown with the machine as it is and with every core busy: the reply of
// StreamRender.mjs (its measuring child, 1 MB in deltas of 20-200 characters) streamed first as the machine is, then
// while busy loops run, two per core at the normal priority, as an editor compiling shaders keeps every core busy.
// Reports the page thread's CPU time per MB (Chromium's own counter, with the parts it counts as script, layout and
// style) and the wall time, with the load average, for each, and busy over idle. What the page builds is decided by
// what the view shows and the text waiting, never by how long a build took: a busy machine must not make it do more.
// Target: the CPU per MB busy at most 1.5 times idle.
// Run: node Bench/WebUI/BusyMachine.mjs [rounds] [kind...]   (kinds as StreamRender.mjs's; mixed by default)
import { spawn, spawnSync } from "node:child_process";
import { once } from "node:events";
import { fileURLToPath } from "node:url";
import os from "node:os";
import path from "node:path";

const Here = path.dirname(fileURLToPath(import.meta.url));
const StreamRender = path.join(Here, "StreamRender.mjs");
const PageFile = path.resolve(Here, "../../Config/ui.html");
const Length = 1 << 20;

const Median = (List) => List.slice().sort((A, B) => A - B)[List.length >> 1];
const Load = () => os.loadavg().map((Value) => Value.toFixed(1)).join(" ");

// Rounds of one streamed reply on the page, each on a fresh page: StreamRender.mjs's rows.
function measure(Kind, Rounds) {
  const Child = spawnSync(process.execPath, [StreamRender, "--measure", Kind, String(Length), String(Rounds)],
    { env: Object.assign({}, process.env, { ORLIX_WEBUI_PAGE: PageFile }), encoding: "utf8", maxBuffer: 1 << 20 });
  if (Child.status !== 0) { throw new Error("measuring failed: " + Child.stderr); }
  return JSON.parse(Child.stdout.trim().split("\n").pop());
}

// Two busy loops per core until stop().
async function busyLoops() {
  const Loops = [];
  for (let Index = 0; Index < 2 * os.cpus().length; ++Index) {
    const Loop = spawn(process.execPath, ["-e", "console.log('busy'); for (;;) {}"], { stdio: ["ignore", "pipe", "inherit"] });
    Loops.push(Loop);
    await once(Loop.stdout, "data");
  }
  return {
    Count: Loops.length,
    async stop() {
      await Promise.all(Loops.map((Loop) => { const Exited = once(Loop, "exit"); Loop.kill("SIGKILL"); return Exited; }));
    }
  };
}

function summary(Rows) {
  const Cpu = (Name) => Median(Rows.map((Row) => Row.Cpu[Name]));
  return { Thread: Cpu("Thread"), Script: Cpu("Script"), Layout: Cpu("Layout"), Style: Cpu("Style"), Time: Median(Rows.map((Row) => Row.Time)),
    Range: Math.min(...Rows.map((Row) => Row.Cpu.Thread)).toFixed(2) + "-" + Math.max(...Rows.map((Row) => Row.Cpu.Thread)).toFixed(2) };
}

function line(Label, Figures, LoadText) {
  return Label + ": page thread CPU " + Figures.Thread.toFixed(2) + " s per MB (" + Figures.Range + "; script " + Figures.Script.toFixed(2) +
    ", layout " + Figures.Layout.toFixed(2) + ", style " + Figures.Style.toFixed(2) + "), rendered in " + Figures.Time.toFixed(0) + " ms; load average " + LoadText;
}

const Rounds = Number(process.argv[2] || 3);
const Kinds = process.argv.length > 3 ? process.argv.slice(3) : ["mixed"];
console.log(os.cpus().length + " cores (" + os.cpus()[0].model + "); " + Rounds + " rounds of 1 MB per kind and load, fresh page each");
console.log("Target: page thread CPU per MB with every core busy at most 1.5 times idle.");
for (const Kind of Kinds) {
  const IdleLoad = Load();
  const Idle = summary(measure(Kind, Rounds));
  console.log(Kind + ", " + line("as the machine is", Idle, IdleLoad + " at the start, " + Load() + " at the end"));
  const Loops = await busyLoops();
  let Busy = null;
  const BusyLoad = Load();
  try {
    Busy = summary(measure(Kind, Rounds));
  } finally {
    console.log(Kind + ", " + (Busy ? line(Loops.Count + " busy loops running", Busy, BusyLoad + " at the start, " + Load() + " at the end") : "busy: failed"));
    await Loops.stop();
  }
  console.log(Kind + ": busy / idle page thread CPU " + (Busy.Thread / Idle.Thread).toFixed(2) + ", rendered " + (Busy.Time / Idle.Time).toFixed(2));
}
