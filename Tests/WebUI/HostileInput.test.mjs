// Text from the model, tools, backend and disk reaches the page as data: markup and script in it stay inert text,
// and callbacks given the wrong shapes change nothing and raise nothing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openPage } from "./PageHarness.mjs";

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

const Payloads = [
  "<img src=x onerror=\"window.__pwned='img'\">",
  "<script>window.__pwned='script'</script>",
  "<svg onload=\"window.__pwned='svg'\"></svg>",
  "<iframe src=\"javascript:window.__pwned='iframe'\"></iframe>",
  "</div><b id=\"injected\">bold</b>",
  "javascript:window.__pwned='link'",
  "'); window.__pwned='quote'; ('"];
const Joined = Payloads.join(" | ");

// Elements the page builds itself: anything else inside the live regions came from the input.
const PageTags = new Set(["DIV", "SPAN", "STRONG", "BUTTON", "DETAILS", "SUMMARY", "PRE", "CODE", "A", "UL", "LI", "FORM", "FIELDSET",
  "LEGEND", "LABEL", "INPUT", "FOOTER"]);

async function foreignElements(Harness) {
  return Harness.Page.evaluate((Allowed) => Array.from(document.body.querySelectorAll("*"))
    .filter((Node) => !Allowed.includes(Node.tagName) && !Node.closest("#topbar, #settings, #signin > h2, #codexModal, script, #onboardingBanner > span")
      && !(Node.tagName === "SELECT" || Node.tagName === "OPTION" || Node.tagName === "TEXTAREA" || Node.tagName === "H2" || Node.tagName === "H3" || Node.tagName === "P"))
    .map((Node) => Node.tagName), [...PageTags]);
}

test("markup and script in every text the editor sends render as literal text", async () => {
  const Harness = await openPage(Browser, { loadtabstate: "", getqueuejson: "[]", readimagebase64: "not base64 <b>" });
  try {
    await Harness.signIn({ blueprint: Joined, model: Joined, modeName: Joined, effort: Joined, email: Joined });
    await Harness.callback("onBlueprintChanged", Joined);
    await Harness.callback("onUserMessageBroadcast", Joined);
    await Harness.callback("onAgentStarted");
    const Events = [
      { type: "thinking_delta", text: Joined }, { type: "thinking", text: Joined },
      { type: "text_start" }, { type: "text_delta", text: Joined + " ```" + Joined + "```" }, { type: "text_end" },
      { type: "tool_call", step: 1, tool: Joined, args: { html: Joined } },
      { type: "tool_result", step: 1, result: Joined },
      { type: "question", question_id: Joined, questions: [{ question: Joined, header: Joined, options: [Joined, Joined] }] },
      { type: "todos", todos: [{ content: Joined, activeForm: Joined, status: "in_progress" }] },
      { type: "plan_ready", plan: Joined, title: Joined, description: Joined, file_path: Joined, slug: Joined, todos: [] },
      { type: "error", error_code: Joined, message: Joined, suggestions: [Joined], http_status: 500 },
      { type: "done", steps: 1, tokens: 2, status: Joined }];
    for (const Event of Events) { await Harness.callback("onAgentEvent", Event.type, Event); }
    await Harness.callback("onQueueState", [{ id: Joined, text: Joined }]);
    await Harness.callback("onUpdateCheckResult", { current: Joined, latest: Joined, hasUpdate: true, hasMatchingAsset: true, url: Joined, size: 1, notes: Joined, error: "" });
    await Harness.callback("onUpdateInstallResult", { ok: false, error: Joined });
    await Harness.callback("onOrlixLoginResult", { code: Joined, confirm_number: Joined, verification_url: Joined, expires_in_seconds: 60, poll_interval_seconds: 5 });
    await Harness.callback("onClipboardImage", { filename: Joined, path: Joined });
    await Harness.Page.evaluate(() => new Promise((Resolve) => setTimeout(Resolve, 50)));

    assert.equal(await Harness.Page.evaluate(() => window.__pwned), undefined, "no script ran");
    assert.deepEqual(await foreignElements(Harness), [], "no element was built from the input");
    assert.equal(await Harness.Page.locator("#injected").count(), 0);
    assert.deepEqual(await Harness.Page.evaluate(() => Array.from(document.scripts, (Script) => Script.id)), ["markdown-it", ""],
      "only the page's own scripts: the inlined Markdown library and the page's script");
    const View = Harness.Page.locator(".messages:visible");
    assert.equal(await View.locator(".msg.user").textContent(), Joined);
    assert.equal(await View.locator("details.thinking").textContent(), "Thinking" + Joined);
    assert.equal(await View.locator(".tool strong").textContent(), Joined);
    assert.equal(await View.locator(".plan-card strong").textContent(), Joined);
    assert.equal(await Harness.text("#focusedLabel"), "Focused: " + Joined);
    assert.equal(await Harness.text("#updateNotes"), Joined);
    assert.equal(await Harness.text(".queue-item .text"), Joined);
    assert.equal(await Harness.Page.locator("a[href]").count(), 0, "links carry no address of their own");
    assert.equal(await Harness.Page.locator(".image-chip").count(), 0, "a reply that is not Base64 adds no image");
    await Harness.screenshot("hostile");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("callbacks given wrong shapes are ignored and the page keeps working", async () => {
  const Harness = await openPage(Browser, { loadtabstate: "{\"tabs\":[null,7,{\"id\":{},\"title\":[],\"session_id\":\"x\"}]}", getqueuejson: "{oops" });
  try {
    await Harness.signIn();
    const Calls = [
      ["onAgentEvent", 42, { type: "text_delta", text: "x" }, "type that is not a string"],
      ["onAgentEvent", "text_delta", null, "no event object"],
      ["onAgentEvent", "text_delta", "{not json", "event text that is not JSON"],
      ["onAgentEvent", "text_delta", [1, 2], "an array instead of an object"],
      ["onAgentEvent", "text_delta", { text: { nested: true } }, "text that is not a string"],
      ["onAgentEvent", "tool_result", { step: 99, result: "no matching call" }, "a result without its call"],
      ["onAgentEvent", "question", { question_id: 5, questions: "not a list" }, "questions that are not a list"],
      ["onAgentEvent", "question", { question_id: "Q", questions: [null, 3, { question: {} }, { question: "ok?", options: "no" }] }, "question rows of every wrong kind"],
      ["onAgentEvent", "todos", { todos: [1, null, { status: {} }, "x"] }, "to-do rows of every wrong kind"],
      ["onAgentEvent", "token_stats", { input: "many", cost_usd: null, context_pct: {} }, "stats that are not numbers"],
      ["onAgentEvent", "plan_ready", { todos: "x", file_path: 3 }, "a plan without fields"],
      ["onAgentEvent", "no_such_type", { type: "no_such_type" }, "an unknown event type"],
      ["onAgentEvent", "__proto__", {}, "a prototype key as type"],
      ["onQueueState", "garbage", undefined, "queue text that is not JSON"],
      ["onQueueState", { id: 1 }, undefined, "a queue object instead of a list"],
      ["onInitialState", {}, [], "initial state of objects"],
      ["onSessionIdAssigned", "../../etc/passwd", undefined, "a session id that is not one"],
      ["onDiffReady", "three", {}, "a count that is not a number"],
      ["onDiffResolved", { outcome: 1 }, "yes", "an outcome of the wrong kind"],
      ["onOrlixLoginResult", null, undefined, "no login object"],
      ["onOrlixLoginPollResult", 17, undefined, "a poll answer that is a number"],
      ["onUpdateCheckResult", "[]", undefined, "an update answer that is a list"],
      ["onUpdateInstallResult", null, undefined, "no install object"],
      ["onClipboardImage", { filename: 7 }, undefined, "an image name that is not text"],
      ["onTelemetryConsentResult", "true", undefined, "a consent answer that is text"]];
    for (const [Name, First, Second, Why] of Calls) {
      const Before = Harness.Faults.length;
      await Harness.callback(Name, First, Second);
      assert.equal(Harness.Faults.length, Before, Why + " raised " + Harness.Faults.slice(Before).join("; "));
    }
    assert.equal(await Harness.Page.locator(".tab").count(), 1, "unusable tab rows are dropped");
    assert.deepEqual(JSON.parse((await Harness.calls("savetabstate")).at(-1)?.[0] ?? "{\"tabs\":[{\"session_id\":\"\"}]}").tabs.map((Tab) => Tab.session_id), [""]);
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    await Harness.callback("onAgentEvent", "text_start", { type: "text_start" });
    await Harness.callback("onAgentEvent", "text_delta", { type: "text_delta", text: "still alive" });
    await Harness.callback("onAgentEvent", "text_end", { type: "text_end" });
    assert.equal(await Harness.Page.locator(".msg.assistant").last().textContent(), "still alive");
    assert.deepEqual(Harness.Faults, []);
    assert.deepEqual(await Harness.unknownCalls(), []);
  } finally {
    await Harness.close();
  }
});
