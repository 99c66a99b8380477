// Tries the agent by hand: orlix-editor on a project folder, against the mock backend (signed in beforehand) and the
// demo model of orlix-e2e-services, with the chat panel's page in Chromium wired to the editor through the page
// channel. Every message gets the same small edit: a Print String node added to BP_Door, saved in the project once the
// review is accepted (or taken back when it is rejected).
//   node TryAgent.mjs --project <folder> [--headless]
// Without --headless the page opens in a Chromium window until Ctrl+C. With --headless no window opens: each line of
// standard input is sent as a message; the run's transcript (the chat's new items as the page shows them) and the
// review's outcome (accepted, with BP_Door's Print String nodes before and after as the editor reads them) are printed
// and a screenshot of the page saved, until the input ends. Ctrl+C or SIGTERM stops the editor, the mock services and
// the browser and ends with status 130 or 143. scripts/try-agent.sh builds the binaries and runs this on the sample
// project's working copy.
import { mkdirSync } from "node:fs";
import { createInterface } from "node:readline";
import os from "node:os";
import path from "node:path";
import { ScreenshotDir } from "../PageHarness.mjs";
import { withEditorSession } from "./EditorSession.mjs";

// A run of the demo model takes two model round trips through the editor, which a busy machine can stretch without
// bound: each step waits for its condition, with no time limit (Ctrl+C or SIGTERM stops a run that never ends).
const StepTimeoutMs = 0;
export const ScreenshotPath = path.join(ScreenshotDir, "try-agent.png");

// The Print String nodes in the door's event graph, asked of the editor's tool server.
async function countDoorPrintNodes(Editor) {
  const Door = await Editor.tool("export_t3d", { blueprint: "/Game/Blueprints/BP_Door", graph: "EventGraph" });
  if (!Door.success) { throw new Error("export_t3d failed: " + JSON.stringify(Door.error)); }
  return (JSON.stringify(Door).match(/MemberName=\\"PrintString\\"/g) || []).length;
}

// The chat's items after the first Skipped ones, each as "<who>: <text as shown>".
function chatItems(Skipped) {
  const View = document.querySelector("#chatArea .messages:not(.hidden)");
  const Who = (Item) => ["user", "assistant", "card", "done-line"].find((Name) => Item.classList.contains(Name)) || Item.className;
  return Array.from(View ? View.children : []).slice(Skipped).map((Item) => Who(Item) + ": " + Item.innerText.trim().replace(/\n+/g, " / "));
}

// Sends Message, waits for the run's review and accepts it once the run has ended; answers the run's transcript, the
// review's text and the door's print nodes before and after.
async function sendAndAccept(Page, Editor, Message) {
  const visible = (Selector) => Page.locator(Selector).first().waitFor({ state: "visible", timeout: StepTimeoutMs });
  await visible("#chatArea");
  const Before = await countDoorPrintNodes(Editor);
  const Skipped = (await Page.evaluate(chatItems, 0)).length;
  await Page.fill("#input", Message);
  await Page.press("#input", "Enter");
  await visible("#diffAccept");
  const Review = await Page.locator("#diffText").innerText();
  await Page.click("#diffAccept");
  await Page.locator("#diffBanner").waitFor({ state: "hidden", timeout: StepTimeoutMs });
  await Page.locator("#stopButton").waitFor({ state: "hidden", timeout: StepTimeoutMs });
  mkdirSync(ScreenshotDir, { recursive: true });
  await Page.screenshot({ path: ScreenshotPath });
  return { Transcript: await Page.evaluate(chatItems, Skipped), Review, Before, After: await countDoorPrintNodes(Editor) };
}

function printRun(Run, Project) {
  for (const Line of Run.Transcript) { console.log("  " + Line); }
  const Nodes = (Count) => Count + (Count === 1 ? " Print String node" : " Print String nodes");
  console.log("try-agent: review: " + Run.Review + " Accepted: BP_Door's event graph had " + Nodes(Run.Before) + " and now has " + Nodes(Run.After) +
    ", saved in " + path.join(Project, "Content", "Blueprints", "BP_Door.uasset"));
  console.log("try-agent: screenshot of the page: " + ScreenshotPath);
}

// Runs Work until it ends or Stopped resolves. The failures of a stopped Work (its browser and editor are being closed
// under it) are dropped.
function untilStopped(Work, Stopped) {
  Work.catch(() => {});
  return Promise.race([Work, Stopped]);
}

// Runs the session until the input ends (headless) or a stop signal comes.
async function tryAgent({ Project, bHeadless, Stopped }) {
  await withEditorSession(async ({ Page, Editor }) => {
    // BP_Door open in its editor is the panel's focused Blueprint: a run then offers its changes for review.
    const Opened = await Editor.request("POST", "/page/open-asset", { path: "/Game/Blueprints/BP_Door" });
    if (!Opened.opened) { throw new Error("BP_Door did not open"); }
    console.log("try-agent: the editor works on " + Project + ", signed in to a mock backend, with BP_Door open and a demo model");
    console.log("try-agent: that answers any message by adding a Print String node to it. Ctrl+C stops the editor, the mock services and the browser.");
    if (!bHeadless) {
      console.log("try-agent: the chat panel is open in the Chromium window.");
      await Stopped;
      return;
    }
    console.log("try-agent: ready: each line of input is sent as a message; the review is accepted. The input's end stops it.");
    const Input = createInterface({ input: process.stdin });
    await untilStopped((async () => {
      for await (const Message of Input) {
        if (Message.trim()) { printRun(await sendAndAccept(Page, Editor, Message), Project); }
      }
    })(), Stopped);
    Input.close();
  }, { Project, bDemo: true, bSignedIn: true, bHeadless, bSignals: false });
}

const Args = process.argv.slice(2);
const ProjectAt = Args.indexOf("--project");
if (ProjectAt < 0 || !Args[ProjectAt + 1]) {
  console.error("usage: node TryAgent.mjs --project <folder> [--headless]");
  process.exit(2);
}
// Taken from the start, so that a signal during the start-up stops the session as soon as it is up.
let Received = null;
const Stopped = new Promise((Resolve) => {
  for (const Name of ["SIGINT", "SIGTERM"]) { process.once(Name, () => { Received = Received || Name; Resolve(Received); }); }
});
let Status = 0;
try {
  await tryAgent({ Project: path.resolve(Args[ProjectAt + 1]), bHeadless: Args.includes("--headless"), Stopped });
} catch (Failure) {
  // The message says what failed (with the editor's last log lines); the driver's own stack would only hide it.
  console.error("try-agent: " + (Failure instanceof Error ? Failure.message : String(Failure)));
  Status = 1;
}
if (Received) {
  console.error("try-agent: stopped by " + Received + "; the editor, the mock services and the browser have ended");
  Status = 128 + os.constants.signals[Received];
}
process.exit(Status);
