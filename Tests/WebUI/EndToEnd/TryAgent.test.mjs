// scripts/try-agent.sh's set-up, headless: the demo model's run edits the given working copy, and the accepted node is
// in the Blueprint saved there once the editor has stopped.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { EditorPath, SampleProject, ServicesPath } from "./EditorSession.mjs";
import { tryAgent } from "./TryAgent.mjs";

const Missing = [EditorPath, ServicesPath].filter((Binary) => !existsSync(Binary));

function savedPrintNodes(Project) {
  const Text = readFileSync(path.join(Project, "Content", "Blueprints", "BP_Door.uasset"), "utf8");
  return (Text.match(/PrintString/g) || []).length;
}

test("a message to the demo model adds a node that stays saved in the working copy",
  { skip: Missing.length ? "not built: " + Missing.join(", ") : false }, async () => {
  const Root = mkdtempSync(path.join(os.tmpdir(), "orlix-try-agent-"));
  try {
    const Project = path.join(Root, "DemoProject");
    cpSync(SampleProject, Project, { recursive: true, filter: (Source) => !/[\\/](Saved|Intermediate)$/.test(Source) });
    const SavedBefore = savedPrintNodes(Project);
    const Result = await tryAgent({ Project, HeadlessMessage: "Make the door say hello" });
    assert.equal(Result.After, Result.Before + 1, "the run added one Print String node");
    assert.ok(savedPrintNodes(Project) > SavedBefore, "the accepted node is saved in the working copy");
  } finally {
    rmSync(Root, { recursive: true, force: true });
  }
});
