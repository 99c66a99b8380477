// The chat panel end to end: orlix-editor with the real page in Chromium, its bridge over the page channel, against
// the mock backend and model service. One scenario; every step waits on what the page shows and leaves a screenshot.
import { test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, readdirSync } from "node:fs";
import path from "node:path";
import { ScreenshotDir } from "../PageHarness.mjs";
import { EditorPath, ServicesPath, withEditorSession } from "./EditorSession.mjs";

// A step's page state may need a model round trip through the editor, which a busy machine stretches without bound:
// each step waits for its condition, and the limit only ends a step that hangs (below CTest's limit for the test).
const StepTimeoutMs = 900000;

// Left out, with the binaries it lacks named, where they are not built (a build of only the page's script cases, or a
// direct run of the page tests without a build).
const Missing = [EditorPath, ServicesPath].filter((Binary) => !existsSync(Binary));

test("sign in, open a Blueprint, run the agent through a question, a node and a retried call, accept, queue a message, paste an image, "
  + "reject a rewiring run and find it rejected after a restart", { skip: Missing.length ? "not built: " + Missing.join(", ") : false }, async () => {
  await withEditorSession(async (Session) => {
    // The editor, its page and their player change at a restart; the steps below always use the current ones.
    let { Page, Editor, Played } = Session;
    const { Services, Folders, restart } = Session;
    let Shot = 0;
    async function screenshot(Name) {
      mkdirSync(ScreenshotDir, { recursive: true });
      await Page.screenshot({ path: path.join(ScreenshotDir, String(++Shot).padStart(2, "0") + "-" + Name + ".png") });
    }
    const visible = (Selector) => Page.locator(Selector).first().waitFor({ state: "visible", timeout: StepTimeoutMs });
    const hidden = (Selector) => Page.locator(Selector).first().waitFor({ state: "hidden", timeout: StepTimeoutMs });
    const showsText = (Selector, Text) => Page.locator(Selector, { hasText: Text }).first().waitFor({ state: "visible", timeout: StepTimeoutMs });
    // The print nodes in the door's event graph, asked of the editor's tool server.
    async function printNodes() {
      const Door = await Editor.tool("export_t3d", { blueprint: "/Game/Blueprints/BP_Door", graph: "EventGraph" });
      assert.equal(Door.success, true, JSON.stringify(Door));
      return (JSON.stringify(Door).match(/MemberName=\\"PrintString\\"/g) || []).length;
    }
    // The nodes the door's Branch leads to from its "then" output, read from the graph's text.
    async function branchThenTargets() {
      const Door = await Editor.tool("export_t3d", { blueprint: "/Game/Blueprints/BP_Door", graph: "EventGraph" });
      assert.equal(Door.success, true, JSON.stringify(Door));
      const Block = /^\s*Begin Object [^\n]*Name="K2Node_IfThenElse_0"[^\n]*\n([\s\S]*?)^\s*End Object/m.exec(Door.data.t3d);
      assert.ok(Block, "the Branch is in the door's graph: " + Door.data.t3d);
      const Then = Block[1].split("\n").find((Line) => Line.includes('PinName="then"'));
      const Linked = Then ? /LinkedTo=\(([^)]*)\)/.exec(Then) : null;
      return Linked ? Linked[1].split(",").filter((Entry) => Entry.trim()).map((Entry) => Entry.trim().split(" ")[0]) : [];
    }
    async function type(Text) {
      await Page.fill("#input", Text);
      await Page.press("#input", "Enter");
    }

    // Device-login sign-in: code and confirm number from the backend, claimed at the first poll.
    await visible("#signin");
    await screenshot("sign-in");
    await Page.click("#loginStart");
    await showsText("#loginCode", "E2E-4821");
    assert.equal(await Page.textContent("#loginConfirm"), "42");
    await screenshot("sign-in-code");
    await visible("#chatArea");
    await hidden("#signin");
    await screenshot("signed-in");

    // Opening a Blueprint in its editor makes it the panel's focused Blueprint.
    assert.deepEqual(await Editor.request("POST", "/page/open-asset", { path: "/Game/Blueprints/BP_Door" }), { opened: true });
    await showsText("#focusedLabel", "/Game/Blueprints/BP_Door");
    const PrintNodesBefore = await printNodes();
    await screenshot("blueprint-focused");

    // A message: the model's streamed text renders, then its question waits for an answer.
    await type("Make the door print a greeting when it opens");
    await showsText(".msg.user", "Make the door print a greeting when it opens");
    await showsText(".msg.assistant", "I can add a print when the door opens.");
    await visible(".question-card form:not(.closed)");
    assert.match(await Page.textContent(".question-card"), /Which text should the door print\?/);
    await screenshot("streamed-text-and-question");
    await Page.check(".question-card input[value='Welcome']");
    await Page.click(".question-card button[type='submit']");
    await showsText(".question-card", "Answered.");

    // The agent adds a node; the run ends offering the change for review.
    await showsText(".card.tool.ok", "write_blueprint");
    await showsText(".msg.assistant", "Added a Print String node to BP_Door.");
    assert.equal(await Page.locator(".msg.assistant", { hasText: "a first attempt cut short" }).count(), 0, "the cut attempt's text is withdrawn by the retry");
    await showsText("#diffText", "The agent changed 1 node.");
    await visible("#diffAccept");
    await screenshot("node-added-review");
    await Page.click("#diffAccept");
    await hidden("#diffBanner");
    await hidden("#stopButton");
    await screenshot("accepted");
    assert.equal(await printNodes(), PrintNodesBefore + 1, "the accepted node stays in the door's graph");

    // A message typed while a run is going is queued, and runs once that run ends.
    await type("Now tidy the door's graph");
    await visible("#stopButton");
    await type("Then compile the door");
    await showsText("#queue .queue-item .text", "Then compile the door");
    await screenshot("message-queued");
    await Services.release();
    await showsText(".msg.assistant", "The second run is done.");
    await showsText(".msg.assistant", "Handled the queued message.");
    await hidden("#queue");
    await hidden("#stopButton");
    await screenshot("queued-message-ran");

    // An image pasted into the composer comes from the pasteboard program (the fake stands in for /usr/bin/swift).
    await Page.evaluate(() => {
      const Data = new DataTransfer();
      Data.items.add(new File([new Uint8Array([137, 80, 78, 71])], "pasted.png", { type: "image/png" }));
      document.getElementById("input").dispatchEvent(new ClipboardEvent("paste", { clipboardData: Data, bubbles: true, cancelable: true }));
    });
    await visible("#chips .image-chip img");
    assert.match(await Page.getAttribute("#chips .image-chip img", "src"), /^data:image\/png;base64,iVBORw0KGgo/);
    const ClipboardDir = path.join(Folders.Project, "Saved", "OrlixAI", "clipboard");
    assert.ok(existsSync(ClipboardDir) && readdirSync(ClipboardDir).some((Name) => Name.endsWith(".png")), "the pasted PNG is kept in the project");
    await screenshot("image-pasted");

    // A navigation away from the page is put to the plug-in, refused (answered 204) and opened outside instead.
    const PageUrl = Page.url();
    await Page.evaluate(() => { window.location.href = "https://example.test/docs"; });
    // The editor opens the address while it answers, so the answer may reach the page after the opener has run.
    const Deadline = Date.now() + StepTimeoutMs;
    while (!Editor.openedUrls().includes("https://example.test/docs") || !Played.Navigations.some((Item) => Item.url.startsWith("https:"))) {
      assert.ok(Date.now() < Deadline, "the refused address is answered and opened outside");
      await new Promise((Resolve) => setTimeout(Resolve, 50));
    }
    assert.deepEqual(Played.Navigations.filter((Item) => Item.url.startsWith("https:")), [{ url: "https://example.test/docs", cancel: true }]);
    assert.equal(Page.url(), PageUrl);
    await visible("#chatArea");

    // A run inserts a Print String after the Branch, whose output led to the door's own Print String: the output gives
    // that link up to the new node. Rejected, the node goes and the link comes back.
    const PrintsBeforeInsert = await printNodes();
    assert.deepEqual(await branchThenTargets(), ["K2Node_CallFunction_1"]);
    await type("Print something right after the branch");
    await showsText(".msg.assistant", "Inserted a Print String after the Branch.");
    await showsText("#diffText", "The agent changed 3 nodes.");
    assert.equal(await printNodes(), PrintsBeforeInsert + 1);
    const InsertedTargets = await branchThenTargets();
    assert.equal(InsertedTargets.length, 1);
    assert.notEqual(InsertedTargets[0], "K2Node_CallFunction_1", "the Branch now leads to the inserted node");
    await screenshot("rewiring-run-review");
    await Page.click("#diffReject");
    await showsText("#diffText", "The agent's changes were rejected.");
    await visible("#diffReapply");
    assert.equal(await printNodes(), PrintsBeforeInsert, "the inserted node is gone");
    assert.deepEqual(await branchThenTargets(), ["K2Node_CallFunction_1"], "the Branch leads to the door's Print String again");
    await screenshot("rewiring-run-rejected");
    assert.equal(Played.pumpError(), null);
    assert.deepEqual(Played.Faults, [], "no script errors or CSP violations");

    // Quit and start again: the door is as the user left it, and the chat shows the rejected review.
    ({ Page, Editor, Played } = await restart());
    await visible("#chatArea");
    await showsText(".msg.assistant", "Inserted a Print String after the Branch.");
    await showsText("#diffText", "The agent's changes were rejected.");
    await visible("#diffReapply");
    assert.equal(await printNodes(), PrintsBeforeInsert, "the rejection was saved");
    assert.deepEqual(await branchThenTargets(), ["K2Node_CallFunction_1"]);
    await screenshot("restarted-after-reject");

    // Re-applied after the restart, the node comes back once, and a further restart keeps it.
    await Page.click("#diffReapply");
    await showsText("#diffText", "The agent changed 3 nodes.");
    assert.equal(await printNodes(), PrintsBeforeInsert + 1, "re-applied once");
    assert.deepEqual(await branchThenTargets(), InsertedTargets);
    await Page.click("#diffAccept");
    await hidden("#diffBanner");
    await screenshot("reapplied-and-accepted");
    assert.equal(Played.pumpError(), null);
    assert.deepEqual(Played.Faults, [], "no script errors or CSP violations");
    ({ Page, Editor, Played } = await restart());
    await showsText(".msg.assistant", "Inserted a Print String after the Branch.");
    assert.equal(await printNodes(), PrintsBeforeInsert + 1, "the re-apply was saved");
    assert.deepEqual(await branchThenTargets(), InsertedTargets);
    await hidden("#diffBanner");

    assert.equal(Played.pumpError(), null);
    assert.deepEqual(Played.Faults, [], "no script errors or CSP violations");
  });
});
