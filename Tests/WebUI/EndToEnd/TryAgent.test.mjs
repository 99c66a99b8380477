// scripts/try-agent.sh's driver, headless, as a user runs it: a message on its input gets the demo model's run, whose
// transcript and accepted review it prints and whose node stays saved in the working copy; SIGINT or SIGTERM to the
// driver alone ends it with 130 or 143, without a stack trace, and with no process it started left behind.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { once } from "node:events";
import { cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";
import os from "node:os";
import path from "node:path";
import { EditorPath, SampleProject, ServicesPath } from "./EditorSession.mjs";

const Driver = path.join(path.dirname(fileURLToPath(import.meta.url)), "TryAgent.mjs");
const Missing = [EditorPath, ServicesPath].filter((Binary) => !existsSync(Binary));
const Skip = { skip: Missing.length ? "not built: " + Missing.join(", ") : false };
// Only ends a step that hangs (below CTest's limit for the test); each step waits for what the driver prints or for
// processes to end.
const StepTimeoutMs = 900000;

function savedPrintNodes(Project) {
  const Text = readFileSync(path.join(Project, "Content", "Blueprints", "BP_Door.uasset"), "utf8");
  return (Text.match(/PrintString/g) || []).length;
}

// A working copy of the sample project in a temporary folder, removed after Body.
async function withWorkingCopy(Body) {
  const Root = mkdtempSync(path.join(os.tmpdir(), "orlix-try-agent-"));
  try {
    const Project = path.join(Root, "DemoProject");
    cpSync(SampleProject, Project, { recursive: true, filter: (Source) => !/[\\/](Saved|Intermediate)$/.test(Source) });
    await Body(Project);
  } finally {
    rmSync(Root, { recursive: true, force: true });
  }
}

// The driver on Project, headless; lines() waits for the printed line that Match finds and answers every line so far.
function startDriver(Project) {
  const Child = spawn(process.execPath, [Driver, "--project", Project, "--headless"], { stdio: ["pipe", "pipe", "pipe"] });
  const Out = [];
  let Err = "";
  Child.stderr.on("data", (Data) => { Err += Data; });
  const Lines = createInterface({ input: Child.stdout });
  Lines.on("line", (Line) => Out.push(Line));
  const Exit = once(Child, "exit").then(([Code, Signal]) => ({ Code, Signal }));
  return {
    Child,
    stderr: () => Err,
    async lineMatching(Match) {
      const Deadline = Date.now() + StepTimeoutMs;
      while (!Out.some((Line) => Match.test(Line))) {
        if (Child.exitCode !== null || Date.now() > Deadline) { throw new Error("the driver printed no line like " + Match + ":\n" + Out.join("\n") + "\n" + Err); }
        await Promise.race([once(Lines, "line"), Exit]);
      }
      return Out;
    },
    exit: () => Exit,
    output: () => Out.join("\n")
  };
}

// Every process under Root: pid, and the program it runs.
function descendants(Root) {
  const Children = new Map();
  for (const Entry of readdirSync("/proc").filter((Name) => /^\d+$/.test(Name))) {
    let Stat = "";
    try { Stat = readFileSync("/proc/" + Entry + "/stat", "utf8"); } catch { continue; }
    const Parent = Number(Stat.slice(Stat.lastIndexOf(")") + 2).split(" ")[1]);
    Children.set(Parent, (Children.get(Parent) || []).concat(Number(Entry)));
  }
  const Found = [];
  for (let Queue = [Root]; Queue.length;) {
    for (const Pid of Children.get(Queue.shift()) || []) {
      let Program = "";
      try { Program = path.basename(readFileSync("/proc/" + Pid + "/cmdline", "utf8").split("\0")[0]); } catch { continue; }
      Found.push({ Pid, Program });
      Queue.push(Pid);
    }
  }
  return Found;
}

// Whether Pid still runs (a zombie waiting for its parent to read its status runs nothing and holds no port).
function running(Pid) {
  try {
    const Stat = readFileSync("/proc/" + Pid + "/stat", "utf8");
    return Stat.slice(Stat.lastIndexOf(")") + 2)[0] !== "Z";
  } catch {
    return false;
  }
}

test("a message on the input gets the demo model's run: its transcript and accepted review are printed and its node stays saved", Skip, async () => {
  await withWorkingCopy(async (Project) => {
    const SavedBefore = savedPrintNodes(Project);
    const Driven = startDriver(Project);
    await Driven.lineMatching(/^try-agent: ready/);
    Driven.Child.stdin.end("Make the door say hello\n");
    const { Code } = await Driven.exit();
    const Output = Driven.output();
    assert.equal(Code, 0, Output + "\n" + Driven.stderr());
    assert.match(Output, /^ {2}user: Make the door say hello$/m, "the transcript holds the message as the page shows it");
    assert.match(Output, /^ {2}assistant: This is the demo model/m, "and the model's reply");
    const Outcome = Output.match(/^try-agent: review: The agent changed 1 node\. .* Accepted: BP_Door's event graph had (\d+) Print String nodes? and now has (\d+) Print String nodes?,/m);
    assert.ok(Outcome, "the review's outcome is printed:\n" + Output);
    assert.equal(Number(Outcome[2]), Number(Outcome[1]) + 1, "the run added one Print String node");
    assert.ok(savedPrintNodes(Project) > SavedBefore, "the accepted node is saved in the working copy");
    const Screenshot = Output.match(/^try-agent: screenshot of the page: (.+)$/m);
    assert.ok(Screenshot && existsSync(Screenshot[1]), "the page's screenshot is saved");
  });
});

for (const [Signal, Status] of [["SIGTERM", 143], ["SIGINT", 130]]) {
  test(Signal + " to the driver alone stops the editor, the mock services and the browser, and ends with " + Status, Skip, async () => {
    await withWorkingCopy(async (Project) => {
      const Driven = startDriver(Project);
      await Driven.lineMatching(/^try-agent: ready/);
      const Started = descendants(Driven.Child.pid);
      const Programs = Started.map((Process) => Process.Program);
      for (const Program of [path.basename(EditorPath), path.basename(ServicesPath), "chromium"]) {
        assert.ok(Programs.includes(Program), Program + " runs under the driver: " + Programs.join(", "));
      }
      Driven.Child.kill(Signal);
      const { Code } = await Driven.exit();
      assert.equal(Code, Status, Driven.stderr());
      assert.doesNotMatch(Driven.stderr(), /^\s+at /m, "no stack trace");
      assert.match(Driven.stderr(), new RegExp("stopped by " + Signal));
      const Deadline = Date.now() + StepTimeoutMs;
      for (let Left = Started; (Left = Left.filter((Process) => running(Process.Pid))).length;) {
        if (Date.now() > Deadline) { assert.fail("still running after the driver ended: " + Left.map((Process) => Process.Program + " " + Process.Pid).join(", ")); }
        await new Promise((Resolve) => setTimeout(Resolve, 50));
      }
    });
  });
}
