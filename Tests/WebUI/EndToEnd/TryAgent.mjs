// Tries the agent by hand: orlix-editor on a project folder, against the mock backend (signed in beforehand) and the
// demo model of orlix-e2e-services, with the chat panel's page in a Chromium window wired to the editor through
// the page channel. Every message gets the same small edit: a Print String node added to BP_Door, saved in the
// project once the review is accepted (or taken back when it is rejected). Ctrl+C stops it all.
//   node TryAgent.mjs --project <folder> [--headless <message>]
// --headless sends the message without a window, accepts the review and prints what the run changed (the tests use
// it). scripts/try-agent.sh builds the binaries and runs this on the sample project's working copy.
import { once } from "node:events";
import { mkdirSync } from "node:fs";
import path from "node:path";
import { ScreenshotDir } from "../PageHarness.mjs";
import { withEditorSession } from "./EditorSession.mjs";

// A run of the demo model takes two model round trips through the editor; a busy machine may need a while.
const StepTimeoutMs = 60000;

// The Print String nodes in the door's event graph, asked of the editor's tool server.
export async function countDoorPrintNodes(Editor) {
  const Door = await Editor.tool("export_t3d", { blueprint: "/Game/Blueprints/BP_Door", graph: "EventGraph" });
  if (!Door.success) { throw new Error("export_t3d failed: " + JSON.stringify(Door.error)); }
  return (JSON.stringify(Door).match(/MemberName=\\"PrintString\\"/g) || []).length;
}

// Sends Message, waits for the run's review and accepts it; answers the door's print nodes before and after.
async function sendAndAccept(Page, Editor, Message) {
  const visible = (Selector) => Page.locator(Selector).first().waitFor({ state: "visible", timeout: StepTimeoutMs });
  await visible("#chatArea");
  const Before = await countDoorPrintNodes(Editor);
  await Page.fill("#input", Message);
  await Page.press("#input", "Enter");
  await visible("#diffAccept");
  await Page.click("#diffAccept");
  await Page.locator("#diffBanner").waitFor({ state: "hidden", timeout: StepTimeoutMs });
  await Page.locator("#stopButton").waitFor({ state: "hidden", timeout: StepTimeoutMs });
  mkdirSync(ScreenshotDir, { recursive: true });
  await Page.screenshot({ path: path.join(ScreenshotDir, "try-agent.png") });
  return { Before, After: await countDoorPrintNodes(Editor) };
}

export async function tryAgent({ Project, HeadlessMessage = null }) {
  let Result = null;
  await withEditorSession(async ({ Page, Editor }) => {
    // BP_Door open in its editor is the panel's focused Blueprint: a run then offers its changes for review.
    const Opened = await Editor.request("POST", "/page/open-asset", { path: "/Game/Blueprints/BP_Door" });
    if (!Opened.opened) { throw new Error("BP_Door did not open"); }
    if (HeadlessMessage !== null) {
      Result = await sendAndAccept(Page, Editor, HeadlessMessage);
      return;
    }
    console.log("try-agent: the chat panel is open in the Chromium window, signed in to a mock backend, with BP_Door open and a");
    console.log("try-agent: demo model that answers any message by adding a Print String node to it. The editor works on " + Project);
    console.log("try-agent: Ctrl+C stops the editor, the mock services and the browser.");
    await once(process, "SIGINT");
  }, { Project, bDemo: true, bSignedIn: true, bHeadless: HeadlessMessage !== null });
  return Result;
}

if (import.meta.url === "file://" + process.argv[1]) {
  const Args = process.argv.slice(2);
  const ProjectAt = Args.indexOf("--project");
  const HeadlessAt = Args.indexOf("--headless");
  if (ProjectAt < 0 || !Args[ProjectAt + 1] || (HeadlessAt >= 0 && Args[HeadlessAt + 1] === undefined)) {
    console.error("usage: node TryAgent.mjs --project <folder> [--headless <message>]");
    process.exit(2);
  }
  const Result = await tryAgent({ Project: path.resolve(Args[ProjectAt + 1]), HeadlessMessage: HeadlessAt >= 0 ? Args[HeadlessAt + 1] : null });
  if (Result) { console.log("try-agent: BP_Door's event graph had " + Result.Before + " Print String nodes and now has " + Result.After); }
}
