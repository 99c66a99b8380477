// The chat page in Chromium against a recording stub bridge: every screen and the bridge calls each control makes.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import { launchBrowser, openPage, PagePath, Callbacks, PreparedBackend } from "./PageHarness.mjs";

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

const SessionA = "0f8e2a34-1b2c-4d5e-8f90-a1b2c3d4e5f6";
const SessionB = "9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d";
const BaseReplies = { loadtabstate: "", getqueuejson: "[]", getavailablemodels: "[]", getsourcecodeeditors: "[]", getprojectcontextstatus: "" };

async function withPage(Replies, Body, Options) {
  const Harness = await openPage(Browser, Object.assign({}, BaseReplies, Replies), Options);
  try {
    await Body(Harness);
    assert.deepEqual(Harness.Faults, [], "no script errors or CSP violations");
    assert.deepEqual(await Harness.unknownCalls(), [], "only real bridge functions are called");
  } finally {
    await Harness.close();
  }
}

test("the page file keeps its rules: strict CSP, no eval or markup sinks, placeholders only in attributes", () => {
  const Source = readFileSync(PagePath, "utf8");
  const Csp = /<meta http-equiv="Content-Security-Policy" content="([^"]*)">/.exec(Source);
  assert.ok(Csp, "has a CSP meta");
  assert.match(Csp[1], /default-src 'none'/);
  assert.doesNotMatch(Csp[1], /unsafe-eval|connect-src|https?:/);
  const Script = Source.slice(Source.indexOf("<script>"));
  for (const Sink of [/\beval\s*\(/, /new Function/, /innerHTML/, /outerHTML/, /insertAdjacentHTML/, /document\.write/, /\.src\s*=\s*(?!\s|"data:)/]) {
    assert.ok(!Sink.test(Script), "no " + Sink);
  }
  assert.doesNotMatch(Source, /(src|href)="(https?:)?\/\//, "no remote resource");
  for (const Placeholder of ["{{ORLIXAI_VERSION}}", "{{ORLIXAI_BACKEND_URL}}"]) {
    const Uses = Source.split(Placeholder).length - 1;
    const InAttributes = Source.split('content="' + Placeholder + '"').length - 1;
    assert.ok(Uses >= 1 && Uses === InAttributes, Placeholder + " only as an attribute value");
  }
});

test("all seventeen callbacks exist and the first initial state loads tabs, queue, settings, review state and update check", async () => {
  await withPage({ getmodel: "claude-sonnet-4-5", getqueuejson: JSON.stringify([{ id: "q1", text: "later" }]) }, async (Harness) => {
    const Types = await Harness.Page.evaluate((Names) => Names.map((Name) => typeof window[Name]), Callbacks);
    assert.deepEqual(Types, Callbacks.map(() => "function"));
    await Harness.signIn();
    const Names = new Set((await Harness.calls()).map((Call) => Call[0]));
    for (const Name of ["loadtabstate", "requestdiffstate", "getqueuejson", "getavailablemodels", "getmodel", "getthinkingmode",
      "geteffortlevel", "getfastmode", "getplaneditor", "getprojectcontextstatus", "autocheckforupdate"]) {
      assert.ok(Names.has(Name), Name + " called at start");
    }
    await Harness.signIn();
    assert.equal((await Harness.calls("requestdiffstate")).length, 1, "start-up runs once per load");
    assert.equal(await Harness.text(".queue-item .text"), "later");
    assert.equal(await Harness.text("#focusedLabel"), "Focused: /Game/BP_Hero");
    assert.ok(await Harness.Page.locator("#serverDot.on").count());
  });
});

test("device sign-in shows code, confirm number and link, polls at the returned interval and ends on each outcome", async () => {
  const Outcomes = [
    { Why: "claimed stops polling and names the user", Poll: { status: "claimed", email: "a@b.c", display_name: "A" }, Expect: /Signed in as a@b\.c/, Selector: "#loginWaiting" },
    { Why: "expired asks to start again", Poll: { status: "expired" }, Expect: /expired/, Selector: "#loginMessage" },
    { Why: "not_found asks to start again", Poll: { status: "not_found" }, Expect: /expired/, Selector: "#loginMessage" },
    { Why: "error shows the backend's text", Poll: { status: "error", error: "backend down" }, Expect: /backend down/, Selector: "#loginMessage" }];
  for (const Outcome of Outcomes) {
    await withPage({}, async (Harness) => {
      await Harness.signIn({ signedIn: false, email: "" });
      assert.ok(await Harness.visible("#signin"), Outcome.Why);
      assert.ok(!(await Harness.visible("#chatArea")));
      await Harness.Page.click("#loginStart");
      assert.equal((await Harness.calls("beginorlixlogin")).length, 1);
      await Harness.callback("onOrlixLoginResult", { code: "WXYZ-1234", confirm_number: "42", verification_url: "https://example.test/device",
        expires_in_seconds: 600, poll_interval_seconds: 3 });
      assert.equal(await Harness.text("#loginCode"), "WXYZ-1234");
      assert.equal(await Harness.text("#loginConfirm"), "42");
      await Harness.Page.clock.runFor(2900);
      assert.equal((await Harness.calls("pollorlixlogin")).length, 0, "waits the poll interval");
      await Harness.Page.clock.runFor(200);
      assert.deepEqual(await Harness.calls("pollorlixlogin"), [["WXYZ-1234"]]);
      await Harness.callback("onOrlixLoginPollResult", { status: "pending" });
      await Harness.Page.clock.runFor(3100);
      assert.equal((await Harness.calls("pollorlixlogin")).length, 2, "pending polls again");
      await Harness.callback("onOrlixLoginPollResult", Outcome.Poll);
      await Harness.Page.clock.runFor(10000);
      assert.equal((await Harness.calls("pollorlixlogin")).length, 2, Outcome.Why + ": no further poll");
      assert.match(await Harness.text(Outcome.Selector), Outcome.Expect, Outcome.Why);
      if (Outcome.Poll.status === "claimed") {
        await Harness.Page.click("#loginLink");
        assert.deepEqual(await Harness.calls("openinbrowser"), [["https://example.test/device"]]);
        await Harness.screenshot("signin-code");
        await Harness.signIn();
        assert.ok(await Harness.visible("#chatArea"));
        assert.ok(!(await Harness.visible("#signin")));
      }
    }, { bClock: true });
  }
  await withPage({}, async (Harness) => {
    await Harness.signIn({ signedIn: false });
    await Harness.Page.click("#loginStart");
    await Harness.callback("onOrlixLoginResult", { error: "Could not reach the server" });
    assert.match(await Harness.text("#loginMessage"), /Could not reach the server/);
    assert.ok(await Harness.Page.isEnabled("#loginStart"));
  });
});

test("the consent notice shows only when known and not given, and follows the acknowledgement's answer", async () => {
  await withPage({}, async (Harness) => {
    const Rows = [[false, false, false, "unknown consent hides the notice"], [true, true, false, "given consent hides it"], [true, false, true, "known and not given shows it"]];
    for (const [bKnown, bGiven, bShown, Why] of Rows) {
      await Harness.signIn({ consentKnown: bKnown, consented: bGiven });
      assert.equal(await Harness.visible("#consentBanner"), bShown, Why);
    }
    await Harness.screenshot("consent");
    await Harness.Page.click("#consentAccept");
    assert.equal((await Harness.calls("accepttelemetryconsent")).length, 1);
    await Harness.callback("onTelemetryConsentResult", false);
    assert.ok(await Harness.visible("#consentError"), "a refused acknowledgement keeps the notice with an error");
    await Harness.callback("onTelemetryConsentResult", true);
    assert.ok(!(await Harness.visible("#consentBanner")));
  });
});

test("the consent notice says what telemetry sends, with which identifiers, and to whom, before the user chooses", async () => {
  await withPage({ hasorlixsession: false, getsessionemail: "" }, async (Harness) => {
    await Harness.signIn({ signedIn: false });
    const BeforeSignIn = await Harness.text("#signinTelemetry");
    for (const Said of ["prompts", "messages", "tool results", "sign-in token", "computer's id", PreparedBackend]) {
      assert.ok(BeforeSignIn.includes(Said), "the sign-in screen says " + Said);
    }
    await Harness.signIn({ consentKnown: true, consented: false });
    const Notice = await Harness.text("#consentText") + " " + await Harness.text("#consentSending");
    for (const Said of ["text of your prompts", "messages of every run", "tool results", "sign-in token", "machine id", "backend at " + PreparedBackend,
      "does not wait for this acknowledgement", "ORLIX_TELEMETRY_DISABLE=1", "OrlixAI-telemetry.jsonl"]) {
      assert.ok(Notice.includes(Said), "the notice says " + Said);
    }
    assert.doesNotMatch(Notice, /anonymous/i, "nothing calls the reports anonymous");
    assert.ok(await Harness.Page.locator("#consentBanner").evaluate((Banner) => {
      const Text = Banner.querySelector("#consentText").getBoundingClientRect();
      return Text.height > 0 && Text.bottom <= Banner.querySelector("#consentAccept").getBoundingClientRect().top + 1;
    }), "the explanation comes before the choice");
    await Harness.Page.click("#consentSignOut");
    assert.equal((await Harness.calls("orlixlogout")).length, 1, "declining is signing out");
    assert.ok(await Harness.visible("#signin"));
    assert.equal((await Harness.calls("accepttelemetryconsent")).length, 0);
  });
});

test("a whole run renders streamed text, thinking, tool cards, stats, question, to-dos, plan and done", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.callback("onUserMessageBroadcast", "Add a jump\nwith 'quotes' \\ and more");
    await Harness.callback("onAgentStarted");
    assert.ok(await Harness.visible("#stopButton"));
    const Events = [
      { type: "session_start", session_id: SessionA, model: "claude-sonnet-4-5" },
      { type: "thinking_delta", text: "Let me " }, { type: "thinking_delta", text: "look." }, { type: "thinking", text: "Let me look." },
      { type: "text_start" }, { type: "text_delta", text: "I'll add it. See https://docs.example.com/jump, " }, { type: "text_delta", text: "and /Game/BP_Hero.\n```cpp\nJump();\n```" },
      { type: "text_end" },
      { type: "token_stats", input: 1200, output: 300, cache_read: 50, cache_write: 0, cost_usd: 0.0123, context_pct: 12.3, turn: 1, ttl_seconds: 300, context_used: 1250, context_window: 200000 },
      { type: "tool_call", step: 1, tool: "add_node", args: { blueprint: "/Game/BP_Hero", node: "Jump" } },
      { type: "tool_result", step: 1, result: { success: true, node_id: "N1" } },
      { type: "tool_call", step: 2, tool: "connect_pins", args: {} },
      { type: "tool_result", step: 2, result: "<tool_use_error>{\"success\":false}</tool_use_error>" },
      { type: "question", question_id: "ABCDEF0123456789ABCDEF0123456789", questions: [
        { question: "Which key?", header: "Input", options: ["Space", "W"] },
        { question: "Extras?", options: ["Sound", "Dust"], multiSelect: true }] },
      { type: "AFTER_ANSWER" },
      { type: "todos", todos: [{ content: "Add node", activeForm: "Adding node", status: "completed" }, { content: "Wire it", activeForm: "Wiring it", status: "in_progress" }, { content: "Test", status: "pending" }] },
      { type: "plan_ready", plan: "1. Add node\n2. Wire", title: "Jump plan", description: "Adds a jump.", file_path: "/p/Saved/OrlixAI/Plans/jump.plan.md", slug: "jump", todos: [] },
      { type: "done", steps: 2, tokens: 1500, status: "plan_ready" }];
    const Split = Events.findIndex((Event) => Event.type === "AFTER_ANSWER");
    for (const Event of Events.slice(0, Split)) { await Harness.callback("onAgentEvent", Event.type, Event); }
    const View = Harness.Page.locator(".messages:visible");
    await View.locator(".question-card label", { hasText: "W" }).first().click();
    await View.locator(".question-card label", { hasText: "Sound" }).click();
    await View.locator(".question-card label", { hasText: "Dust" }).click();
    await Harness.screenshot("question");
    await View.locator(".question-card button[type=submit]").click();
    const [[QuestionId, Answers]] = await Harness.calls("answerquestion");
    assert.equal(QuestionId, "ABCDEF0123456789ABCDEF0123456789");
    assert.deepEqual(JSON.parse(Answers), { "Which key?": "W", "Extras?": "Sound, Dust" });
    for (const Event of Events.slice(Split + 1)) { await Harness.callback("onAgentEvent", Event.type, Event); }
    assert.equal(await View.locator(".msg.user").textContent(), "Add a jump\nwith 'quotes' \\ and more");
    assert.equal(await View.locator("details.thinking").textContent(), "ThinkingLet me look.");
    const Reply = View.locator(".msg.assistant").first();
    assert.equal(await Reply.locator("a.web-link").textContent(), "https://docs.example.com/jump");
    assert.equal(await Reply.locator("pre code").textContent(), "Jump();");
    await Reply.locator("a.web-link").click();
    await Reply.locator("a.asset-link").click();
    await Reply.locator(".code-block .copy").click();
    assert.deepEqual(await Harness.calls("openinbrowser"), [["https://docs.example.com/jump"]]);
    assert.deepEqual(await Harness.calls("openasset"), [["/Game/BP_Hero"]]);
    assert.deepEqual(await Harness.calls("setclipboard"), [["Jump();"]]);
    assert.match(await Harness.text("#stats"), /in 1200 \/ out 300 tokens.*12\.3%.*\$0\.0123/);
    assert.equal(await View.locator(".tool.ok strong").textContent(), "add_node");
    assert.equal(await View.locator(".tool.failed strong").textContent(), "connect_pins");
    assert.deepEqual(await View.locator(".todos-card li").allTextContents(), ["☑ Add node", "▶ Wiring it", "☐ Test"]);
    await Harness.screenshot("run");
    assert.equal(await View.locator(".plan-card strong").textContent(), "Jump plan");
    await View.locator(".build-plan").click();
    await View.locator(".open-plan").click();
    assert.deepEqual(await Harness.calls("buildplan"), [["/p/Saved/OrlixAI/Plans/jump.plan.md"]]);
    assert.deepEqual(await Harness.calls("openplanineditor"), [["/p/Saved/OrlixAI/Plans/jump.plan.md", ""]]);
    assert.match(await View.locator(".done-line").textContent(), /Plan ready · 2 steps · 1500 tokens/);
    assert.ok(await View.locator(".question-card input").first().isDisabled(), "an answered question is closed");
    await Harness.Page.click("#stopButton");
    assert.equal((await Harness.calls("abort")).length, 1);
    await Harness.callback("onSessionIdAssigned", SessionA);
    await Harness.callback("onAgentStopped", false);
    assert.ok(!(await Harness.visible("#stopButton")));
    const Saved = JSON.parse((await Harness.calls("savetabstate")).at(-1)[0]);
    assert.equal(Saved.tabs.find((Tab) => Tab.id === Saved.active).session_id, SessionA);
  });
});

test("a question still open when its run ends can no longer be answered", async () => {
  for (const End of [{ type: "done", steps: 1, tokens: 5, status: "aborted" }, { type: "error", error_code: "overloaded", message: "Busy", suggestions: [] }]) {
    await withPage({}, async (Harness) => {
      await Harness.signIn();
      await Harness.callback("onAgentStarted");
      await Harness.callback("onAgentEvent", "question", { type: "question", question_id: "Q1", questions: [{ question: "Go?", options: ["Yes", "No"] }] });
      assert.ok(await Harness.Page.locator(".question-card button[type=submit]").isEnabled());
      await Harness.callback("onAgentEvent", End.type, End);
      assert.ok(await Harness.Page.locator(".question-card button[type=submit]").isDisabled(), End.type + " closes the question");
    });
  }
});

test("a missing API key error prompts for the key and opens settings", async () => {
  await withPage({ setapikey: true, hasapikey: true }, async (Harness) => {
    await Harness.signIn({ key: false });
    assert.ok(await Harness.visible("#keyBanner"));
    await Harness.callback("onAgentEvent", "error", { type: "error", http_status: 0, model: "gpt-5", error_code: "no_api_key", code: "no_api_key",
      message: "No OpenAI API key configured. Open Settings to add one.", suggestions: [] });
    const Card = Harness.Page.locator(".error-card");
    assert.match(await Card.textContent(), /No OpenAI API key configured/);
    await Harness.screenshot("no-api-key");
    await Card.locator("input[type=password]").fill("  sk-test  ");
    await Card.locator("button", { hasText: "Save key" }).click();
    await Harness.settle();
    assert.deepEqual(await Harness.calls("setapikey"), [["  sk-test  "]]);
    assert.ok(!(await Harness.visible("#keyBanner")), "a stored key hides the banner");
  });
  await withPage({}, async (Harness) => {
    await Harness.signIn({ key: false });
    await Harness.callback("onAgentEvent", "error", { type: "error", error_code: "no_api_key", message: "No key", suggestions: [] });
    await Harness.Page.locator(".error-card button", { hasText: "Open Settings" }).click();
    assert.equal((await Harness.calls("opensettings")).length, 1);
  });
});

test("sending picks the bridge call by run state, mentions and images", async () => {
  await withPage({ searchassets: JSON.stringify([{ path: "/Game/Chars/BP_Enemy.BP_Enemy", name: "BP_Enemy", class: "Blueprint" }]),
    readimagebase64: "iVBORw0KGgo=" }, async (Harness) => {
    await Harness.signIn();
    const Input = Harness.Page.locator("#input");
    await Input.fill("plain message");
    await Input.press("Enter");
    assert.deepEqual(await Harness.calls("sendmessage"), [["plain message", true]]);
    await Harness.Page.uncheck("#includeBlueprint");
    await Input.fill("no blueprint");
    await Harness.Page.click("#sendButton");
    assert.deepEqual((await Harness.calls("sendmessage"))[1], ["no blueprint", false]);
    await Harness.Page.check("#includeBlueprint");

    await Input.fill("");
    await Input.pressSequentially("fix @BP_E");
    // The search waits for typing to pause, so a slow machine may search "B" or "BP" first and show their rows.
    while (!(await Harness.calls("searchassets")).some((Args) => Args[0] === "BP_E")) { await Harness.Page.waitForTimeout(20); }
    await Harness.Page.waitForSelector(".mention-row");
    assert.deepEqual((await Harness.calls("searchassets")).at(-1), ["BP_E", ""]);
    await Input.press("Enter");
    assert.equal(await Input.inputValue(), "fix @BP_Enemy ");
    await Input.press("Enter");
    const [[Text, RefsJson, ImagesJson]] = await Harness.calls("sendmessagewithrefs");
    assert.equal(Text, "fix @BP_Enemy");
    assert.deepEqual(JSON.parse(RefsJson), [{ path: "/Game/BP_Hero", name: "BP_Hero", class: "Blueprint", focused: true },
      { path: "/Game/Chars/BP_Enemy.BP_Enemy", name: "BP_Enemy", class: "Blueprint" }]);
    assert.equal(ImagesJson, "[]");

    await Harness.Page.evaluate(() => {
      const Data = new DataTransfer();
      Data.items.add(new File([new Uint8Array([137, 80, 78, 71])], "shot.png", { type: "image/png" }));
      document.getElementById("input").dispatchEvent(new ClipboardEvent("paste", { clipboardData: Data, bubbles: true, cancelable: true }));
    });
    assert.equal((await Harness.calls("getclipboardimage")).length, 1, "pasting an image asks the editor for it");
    await Harness.callback("onClipboardImageEmpty");
    assert.match(await Harness.text("#toast"), /No image/);
    await Harness.callback("onClipboardImage", { filename: "clipboard_0.png", path: "file:///p/Saved/OrlixAI/clipboard/clipboard_0.png" });
    assert.deepEqual(await Harness.calls("readimagebase64"), [["clipboard_0.png"]]);
    assert.equal(await Harness.Page.locator(".image-chip img").getAttribute("src"), "data:image/png;base64,iVBORw0KGgo=");
    await Harness.screenshot("composer-image");
    await Input.fill("with picture");
    await Input.press("Enter");
    assert.deepEqual(await Harness.calls("sendmessagewithimages"), [["with picture", true, JSON.stringify([{ media_type: "image/png", data: "iVBORw0KGgo=" }])]]);
    assert.equal(await Harness.Page.locator(".image-chip").count(), 0, "images go with one message");
  });
});

test("Enter while an input method composes text does not send", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.Page.fill("#input", "にほんご");
    const Composing = [{ key: "Enter", isComposing: true, Why: "a composition's Enter commits the text" },
      { key: "Enter", keyCode: 229, Why: "so does the key code input methods report while composing" }];
    for (const Key of Composing) {
      const bPrevented = await Harness.Page.locator("#input").evaluate((Input, Init) => {
        const Event = new KeyboardEvent("keydown", { key: Init.key, isComposing: Init.isComposing === true, bubbles: true, cancelable: true });
        if (Init.keyCode) { Object.defineProperty(Event, "keyCode", { get: () => Init.keyCode }); }
        Input.dispatchEvent(Event);
        return Event.defaultPrevented;
      }, Key);
      assert.equal(bPrevented, false, Key.Why);
      assert.deepEqual(await Harness.calls("sendmessage"), [], Key.Why);
      assert.equal(await Harness.Page.inputValue("#input"), "にほんご", Key.Why);
    }
    await Harness.Page.press("#input", "Enter");
    assert.deepEqual(await Harness.calls("sendmessage"), [["にほんご", true]], "Enter after the composition sends");
  });
});

test("a sign-out pushed by the editor closes the settings panel over the sign-in screen", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.Page.click("#settingsButton");
    assert.ok(await Harness.visible("#settings"));
    await Harness.signIn({ signedIn: false, email: "" });
    assert.ok(await Harness.visible("#signin"));
    assert.ok(!(await Harness.visible("#settings")), "settings do not stay over the sign-in screen");
    await Harness.screenshot("signed-out");
  });
});

test("a message sent while signed out waits in the composer for the sign-in", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.Page.fill("#input", "keep me");
    await Harness.Page.press("#input", "Enter");
    assert.equal(await Harness.Page.inputValue("#input"), "");
    await Harness.signIn({ signedIn: false, email: "" });
    assert.ok(await Harness.visible("#signin"));
    await Harness.signIn();
    assert.equal(await Harness.Page.inputValue("#input"), "keep me");
    await Harness.Page.press("#input", "Enter");
    await Harness.callback("onUserMessageBroadcast", "keep me");
    await Harness.signIn();
    assert.equal(await Harness.Page.inputValue("#input"), "", "a launched message is not restored");
  });
});

test("during a run messages are queued, and the queue's controls reach the bridge", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    const Input = Harness.Page.locator("#input");
    await Input.fill("queue me");
    await Input.press("Enter");
    assert.deepEqual(await Harness.calls("enqueuemessage"), [["queue me", JSON.stringify([{ path: "/Game/BP_Hero", name: "BP_Hero", class: "Blueprint", focused: true }]), "[]"]]);
    await Input.fill("steer me");
    await Harness.Page.click("#steerButton");
    assert.equal((await Harness.calls("steernow"))[0][0], "steer me");
    await Harness.callback("onQueueState", [{ id: "s1", text: "steer me" }, { id: "q1", text: "queue me" }, { id: "q2", text: "third" }]);
    const Rows = Harness.Page.locator(".queue-item");
    assert.deepEqual(await Rows.locator(".text").allTextContents(), ["steer me", "queue me", "third"]);
    await Harness.screenshot("queue");
    const Second = Rows.nth(1);
    await Second.locator("button", { hasText: "Steer" }).click();
    await Second.locator("button", { hasText: "↑" }).click();
    await Second.locator("button", { hasText: "↓" }).click();
    await Second.locator("button", { hasText: "×" }).click();
    await Second.locator("button", { hasText: "Edit" }).click();
    await Second.locator("input").fill("edited");
    await Second.locator("input").press("Enter");
    assert.deepEqual(await Harness.calls("steerqueued"), [["q1"]]);
    assert.deepEqual(await Harness.calls("movequeued"), [["q1", 0], ["q1", 2]]);
    assert.deepEqual(await Harness.calls("removequeued"), [["q1"]]);
    assert.deepEqual(await Harness.calls("editqueued"), [["q1", "edited"]]);
    await Harness.callback("onAgentStopped", true);
    assert.ok(await Harness.visible("#stopButton"), "a queued message keeps the run state");
    await Harness.callback("onQueueState", []);
    await Harness.callback("onAgentStopped", false);
    assert.ok(!(await Harness.visible("#queue")));
  });
});

test("the review banner follows diff ready and resolved, with accept, reject and re-apply", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.callback("onDiffReady", 3, false);
    assert.match(await Harness.text("#diffText"), /3 nodes/);
    await Harness.screenshot("diff");
    await Harness.Page.click("#diffAccept");
    await Harness.Page.click("#diffReject");
    await Harness.callback("onDiffResolved", "rejected", true);
    assert.ok(await Harness.visible("#diffReapply"));
    await Harness.Page.click("#diffReapply");
    const Rows = [["accepted", undefined], ["unchanged", undefined], ["rejected", false]];
    for (const [Outcome, bCanReapply] of Rows) {
      await Harness.callback("onDiffReady", 1, false);
      await Harness.callback("onDiffResolved", Outcome, bCanReapply);
      assert.ok(!(await Harness.visible("#diffBanner")), Outcome + " hides the banner");
    }
    assert.equal((await Harness.calls("acceptchanges")).length, 1);
    assert.equal((await Harness.calls("rejectchanges")).length, 1);
    assert.equal((await Harness.calls("reapplychanges")).length, 1);
  });
});

test("tabs restore from the page's tab file, switch sessions, and history opens and deletes sessions", async () => {
  const TabFile = JSON.stringify({ version: 1, active: "tab-b", tabs: [
    { id: "tab-a", title: "First", session_id: SessionA }, { id: "tab-b", title: "Second", session_id: SessionB },
    { id: "tab-c", title: "Bad id", session_id: "../../etc/passwd" }] });
  const Entries = [
    { type: "session_start", model: "m" }, { type: "user_message", content: "earlier question" },
    { type: "user_message", synthetic: true, content: "continue" },
    { type: "assistant_message", content: [{ type: "text", text: "earlier answer" }, { type: "tool_use", name: "read_blueprint", input: { path: "/Game/BP" } }] },
    { type: "error", error_code: "overloaded", message: "Try later", suggestions: ["Wait"] }];
  await withPage({ loadtabstate: TabFile, loadsession: JSON.stringify(Entries), deletesession: true,
    listsessions: JSON.stringify([{ id: SessionA, title: "First", model: "m", modified: "2026-01-02T03:04:05.000Z", cost_usd: 0.5, turn_count: 3 }]) }, async (Harness) => {
    await Harness.signIn();
    assert.deepEqual(await Harness.Page.locator(".tab .title").allTextContents(), ["First", "Second", "Bad id"]);
    assert.deepEqual(await Harness.calls("loadsession"), [[SessionB]], "only the active tab is loaded");
    const View = Harness.Page.locator(".messages:visible");
    assert.deepEqual(await View.locator(".msg").allTextContents(), ["earlier question", "earlier answer"]);
    assert.equal(await View.locator(".tool strong").textContent(), "read_blueprint");
    assert.match(await View.locator(".error-card").textContent(), /Try later/);
    await Harness.clearCalls();
    await Harness.Page.locator(".tab", { hasText: "Bad id" }).click();
    assert.equal((await Harness.calls("newsession")).length, 1, "a tab without a valid session starts a new one");
    await Harness.Page.locator(".tab", { hasText: "Second" }).click();
    assert.deepEqual(await Harness.calls("setsessionid"), [[SessionB]], "a loaded tab only switches the session");
    assert.equal((await Harness.calls("loadsession")).length, 0);
    assert.ok((await Harness.calls("requestdiffstate")).length >= 1);
    await Harness.Page.click("#newTabButton");
    const Saved = JSON.parse((await Harness.calls("savetabstate")).at(-1)[0]);
    assert.equal(Saved.version, 1);
    assert.equal(Saved.tabs.length, 4);
    assert.deepEqual(Saved.tabs.map((Tab) => Tab.session_id), [SessionA, SessionB, "", ""]);
    assert.equal(Saved.active, Saved.tabs[3].id);
    await Harness.callback("onAgentStarted");
    await Harness.Page.locator(".tab", { hasText: "First" }).click();
    assert.ok(await Harness.Page.locator(".tab.active", { hasText: "New chat" }).count(), "no tab switch during a run");
    await Harness.callback("onAgentStopped", false);
    await Harness.Page.click("#historyButton");
    await Harness.Page.waitForSelector(".session-row");
    assert.match(await Harness.text(".session-row .meta"), /2026-01-02 03:04 · m · \$0\.50 · 3 turns/);
    await Harness.screenshot("tabs-history");
    await Harness.Page.locator(".session-row").click();
    assert.ok(await Harness.Page.locator(".tab.active", { hasText: "First" }).count(), "an open session's tab is reused");
    // Deleting asks first: one click deletes nothing, Keep goes back, and only the confirmation deletes.
    await Harness.Page.locator(".session-row button", { hasText: "Delete" }).click();
    assert.deepEqual(await Harness.calls("deletesession"), [], "one click deletes nothing");
    assert.equal(await Harness.text(".session-actions .ask"), "Delete this chat for good?");
    await Harness.screenshot("history-delete-ask");
    await Harness.Page.locator(".session-actions button.keep").click();
    assert.equal(await Harness.Page.locator(".session-actions .ask").count(), 0);
    await Harness.Page.locator(".session-row button", { hasText: "Delete" }).click();
    await Harness.Page.locator(".session-actions button.confirm-delete").click();
    assert.deepEqual(await Harness.calls("deletesession"), [[SessionA]]);
  });
});

test("a reopened conversation pairs stored tool results with their calls and shows each done, failed or without result", async () => {
  const Entries = [
    { type: "user_message", content: "Add a jump" },
    { type: "assistant_message", content: [{ type: "text", text: "Working on **it**." },
      { type: "tool_use", id: "toolu_1", name: "add_node", input: { node: "Jump" } },
      { type: "tool_use", id: "toolu_2", name: "connect_pins", input: {} },
      { type: "tool_use", id: "toolu_3", name: "compile_blueprint", input: {} }] },
    { type: "tool_result_message", results: [
      { type: "tool_result", tool_use_id: "toolu_2", content: "<tool_use_error>{\"success\":false,\"error\":\"no pin\"}</tool_use_error>", is_error: true },
      { type: "tool_result", tool_use_id: "toolu_1", content: "{\"success\":true,\"node_id\":\"N1\"}" },
      { type: "tool_result", tool_use_id: "toolu_3", content: [{ type: "text", text: "{\"success\": false}" }] },
      { type: "text", text: "[orchestrator] budget note" }] },
    { type: "assistant_message", content: [{ type: "tool_use", id: "toolu_4", name: "save_asset", input: {} }] },
    { type: "error", error_code: "aborted", message: "Stopped" }];
  await withPage({ loadtabstate: JSON.stringify({ version: 1, active: "tab-a", tabs: [{ id: "tab-a", title: "Jump", session_id: SessionA }] }),
    loadsession: JSON.stringify(Entries) }, async (Harness) => {
    await Harness.signIn();
    const View = Harness.Page.locator(".messages:visible");
    const States = await View.locator(".tool").evaluateAll((Cards) => Cards.map((Card) => [Card.querySelector("strong").textContent, Card.querySelector(".state").textContent]));
    assert.deepEqual(States, [["add_node", "done"], ["connect_pins", "failed"], ["compile_blueprint", "failed"], ["save_asset", "no result"]]);
    assert.equal(await View.locator(".tool.running").count(), 0, "no stored call shows running");
    await View.locator(".tool").nth(0).locator(".tool-result summary").click();
    assert.equal(await View.locator(".tool").nth(0).locator(".tool-result .tool-text").textContent(), '{\n  "success": true,\n  "node_id": "N1"\n}');
    assert.equal(await View.locator(".msg.assistant strong").textContent(), "it", "stored replies render as Markdown too");
    await Harness.screenshot("restored-chat");
  });
});

test("a run that ends while a tool call is open shows that call without result", async () => {
  for (const End of [{ type: "done", steps: 1, tokens: 5, status: "aborted" }, { type: "error", error_code: "overloaded", message: "Busy", suggestions: [] }]) {
    await withPage({}, async (Harness) => {
      await Harness.signIn();
      await Harness.callback("onAgentStarted");
      await Harness.callback("onAgentEvent", "tool_call", { type: "tool_call", step: 1, tool: "add_node", args: {} });
      assert.equal(await Harness.text(".tool .state"), "running");
      await Harness.callback("onAgentEvent", End.type, End);
      assert.equal(await Harness.text(".tool .state"), "no result", End.type + " closes the open call");
    });
  }
});

test("model, thinking, effort, fast-mode and plan-editor pickers, with the Codex notice once", async () => {
  const Models = [
    { alias: "sonnet", model_id: "claude-sonnet-4-5", display_name: "Claude Sonnet", context_window: 200000, tier: "standard", recommended_effort: "high" },
    { alias: "gpt-5-codex", model_id: "gpt-5-codex", display_name: "GPT-5 Codex", context_window: 400000, tier: "standard", recommended_effort: "medium" }];
  await withPage({ getavailablemodels: JSON.stringify(Models), getmodel: "claude-sonnet-4-5", getthinkingmode: "adaptive", getthinkingbudgettokens: 8000,
    geteffortlevel: "high", getfastmode: "off", getsourcecodeeditors: JSON.stringify([{ name: "VisualStudioCode", label: "Visual Studio Code" }]),
    getplaneditor: "system", setmodel: "gpt-5-codex", iscodexnoticeseen: false, getcodexenvwarning: "", hasapikey: false,
    setthinkingmode: "enabled", seteffortlevel: "max", setfastmode: "on" }, async (Harness) => {
    await Harness.signIn();
    await Harness.Page.click("#settingsButton");
    await Harness.settle();
    assert.deepEqual(await Harness.Page.locator("#modelSelect option").allTextContents(), ["Claude Sonnet", "GPT-5 Codex"]);
    assert.equal(await Harness.Page.locator("#planEditorSelect").inputValue(), "system");
    await Harness.screenshot("settings");
    await Harness.Page.selectOption("#modelSelect", "gpt-5-codex");
    await Harness.Page.waitForSelector("#codexModal:not(.hidden)");
    assert.deepEqual(await Harness.calls("setmodel"), [["gpt-5-codex"]]);
    assert.ok(await Harness.visible("#keyBanner"), "the new provider has no key");
    await Harness.Page.click("#codexOk");
    assert.equal((await Harness.calls("markcodexnoticeseen")).length, 1);
    await Harness.Page.selectOption("#thinkingSelect", "enabled");
    await Harness.Page.fill("#budgetInput", "12000");
    await Harness.Page.locator("#budgetInput").dispatchEvent("change");
    await Harness.Page.selectOption("#effortSelect", "max");
    await Harness.Page.check("#fastToggle");
    await Harness.Page.selectOption("#planEditorSelect", "VisualStudioCode");
    assert.deepEqual((await Harness.calls("setthinkingmode")).at(-1), ["enabled,12000"]);
    assert.deepEqual(await Harness.calls("seteffortlevel"), [["max"]]);
    assert.deepEqual(await Harness.calls("setfastmode"), [["on"]]);
    assert.deepEqual(await Harness.calls("setplaneditor"), [["VisualStudioCode"]]);
    await Harness.Page.click("#keyClear");
    await Harness.Page.click("#keySettings");
    assert.equal((await Harness.calls("clearapikey")).length, 1);
    assert.equal((await Harness.calls("opensettings")).length, 1);
    await Harness.reply("hasorlixsession", false);
    await Harness.Page.click("#logoutButton");
    await Harness.settle();
    assert.equal((await Harness.calls("orlixlogout")).length, 1);
    assert.ok(await Harness.visible("#signin"), "signing out shows sign-in");
  });
});

test("the update banner offers install, then restart, and shows install and check errors", async () => {
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    const Check = { current: "1.2.0", latest: "1.3.0", hasUpdate: true, hasMatchingAsset: true, url: "https://example.test/OrlixAI-1.3.0.zip", size: 1000, notes: "Faster <b>layout</b>", error: "" };
    await Harness.callback("onUpdateCheckResult", Check);
    assert.match(await Harness.text("#updateText"), /1\.3\.0 is available \(you have 1\.2\.0\)/);
    assert.equal(await Harness.text("#updateNotes"), "Faster <b>layout</b>");
    await Harness.screenshot("update");
    await Harness.Page.click("#updateInstallButton");
    assert.deepEqual(await Harness.calls("installupdate"), [["https://example.test/OrlixAI-1.3.0.zip"]]);
    await Harness.callback("onUpdateInstallResult", { ok: false, error: "Disk 'full'\nretry" });
    assert.match(await Harness.text("#updateText"), /Disk 'full'\nretry/);
    await Harness.callback("onUpdateInstallResult", { ok: true, error: "" });
    await Harness.Page.click("#updateRestartButton");
    assert.equal((await Harness.calls("restarteditor")).length, 1);
    await Harness.Page.click("#updateDismissButton");
    await Harness.callback("onUpdateCheckResult", Object.assign({}, Check, { hasUpdate: false }));
    assert.ok(!(await Harness.visible("#updateBanner")), "no update, no banner");
    await Harness.callback("onUpdateCheckResult", Object.assign({}, Check, { error: "Could not reach the release feed" }));
    assert.match(await Harness.text("#updateStatus"), /Could not reach the release feed/);
  });
});

test("project-context onboarding creates, imports chosen rule files, or is dismissed", async () => {
  const Status = JSON.stringify({ has_context: false, context_file: "", importable: true, onboarding_dismissed: false });
  await withPage({ getprojectcontextstatus: Status,
    initprojectcontext: JSON.stringify({ status: "created", target: "/p/AGENTS.md", message: "Created AGENTS.md", imported_from: [] }),
    getimportsources: JSON.stringify({ target: "/p/AGENTS.md", existing_target: "", onboarding_dismissed: false,
      sources: [{ id: "cursor", label: ".cursorrules", is_dir: false }, { id: "claude", label: "CLAUDE.md", is_dir: false }] }),
    importsources: JSON.stringify({ status: "imported", target: "/p/AGENTS.md", message: "Imported 1 file", imported_from: ["CLAUDE.md"] }) }, async (Harness) => {
    await Harness.signIn();
    await Harness.Page.waitForSelector("#onboardingBanner:not(.hidden)");
    const StatusAsks = (await Harness.calls("getprojectcontextstatus")).length;
    await Harness.Page.click("#onboardingImport");
    await Harness.Page.waitForSelector("#importSources label");
    await Harness.screenshot("onboarding-import");
    await Harness.Page.locator("#importSources label", { hasText: ".cursorrules" }).locator("input").uncheck();
    await Harness.Page.click("#importRun");
    await Harness.settle();
    assert.deepEqual(await Harness.calls("importsources"), [['["claude"]']]);
    assert.equal(await Harness.text("#onboardingResult"), "Imported 1 file");
    await Harness.Page.click("#onboardingCreate");
    await Harness.settle();
    assert.equal((await Harness.calls("initprojectcontext")).length, 1);
    assert.equal(await Harness.text("#onboardingResult"), "Created AGENTS.md");
    await Harness.Page.click("#onboardingDismiss");
    assert.equal((await Harness.calls("dismissonboarding")).length, 1);
    assert.ok(!(await Harness.visible("#onboardingBanner")));
    // The import and the creation each ask for the status again a little later; this stub never learns of the
    // dismissal, so an answer that comes after it must not bring the banner back.
    await Harness.Page.clock.runFor(5000);
    await Harness.settle();
    assert.equal((await Harness.calls("getprojectcontextstatus")).length, StatusAsks + 2);
    assert.ok(!(await Harness.visible("#onboardingBanner")));
  }, { bClock: true });
  for (const [Why, Reply] of [["a project with context", { has_context: true, onboarding_dismissed: false }], ["a dismissed banner", { has_context: false, onboarding_dismissed: true }], ["an unreadable status", "not json"]]) {
    await withPage({ getprojectcontextstatus: typeof Reply === "string" ? Reply : JSON.stringify(Reply) }, async (Harness) => {
      await Harness.signIn();
      assert.ok(!(await Harness.visible("#onboardingBanner")), Why + " shows no onboarding");
    });
  }
});

test("the page opened without the editor says it waits for the editor and shows no placeholder", async () => {
  const Context = await Browser.newContext({ viewport: { width: 480, height: 600 } });
  Context.setDefaultTimeout(0);
  try {
    const Page = await Context.newPage();
    const Faults = [];
    Page.on("pageerror", (Error) => Faults.push(Error.message));
    await Page.goto(pathToFileURL(PagePath).href);
    assert.ok(await Page.locator("#editorWaiting").isVisible(), "the waiting notice shows");
    assert.match(await Page.textContent("#editorWaiting"), /waiting for the editor/);
    assert.doesNotMatch(await Page.evaluate(() => document.body.innerText), /\{\{|\}\}/, "no raw placeholder is shown");
    assert.equal(await Page.textContent("#versionLabel"), "Orlix AI");
    assert.deepEqual(Faults, []);
  } finally {
    await Context.close();
  }
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    assert.ok(!(await Harness.visible("#editorWaiting")), "connected to the editor, the notice is gone");
  });
});

test("a restored chat shows what the user typed and judges each tool card by its result's own success, as live", async () => {
  const Batch = (bSuccess) => JSON.stringify({ success: bSuccess, results: [{ index: 0, success: true }, { index: 1, success: false, error: "no pin" }] });
  const Entries = [
    { type: "user_message", content: "<references>\n- /Game/BP_Hero (Blueprint)\n</references>\n\nAdd a jump to @BP_Hero" },
    { type: "assistant_message", content: [
      { type: "tool_use", id: "toolu_1", name: "edit_blueprint", input: {} },
      { type: "tool_use", id: "toolu_2", name: "edit_blueprint", input: {} },
      { type: "tool_use", id: "toolu_3", name: "edit_blueprint", input: {} }] },
    { type: "tool_result_message", results: [
      { type: "tool_result", tool_use_id: "toolu_1", content: Batch(true) },
      { type: "tool_result", tool_use_id: "toolu_2", content: Batch(false) },
      // Cut short for the model: judged by its leading field.
      { type: "tool_result", tool_use_id: "toolu_3", content: Batch(false).slice(0, 40) }] }];
  const Cards = (Harness) => Harness.Page.locator(".messages:visible .tool .state").allTextContents();
  await withPage({ loadtabstate: JSON.stringify({ version: 1, active: "tab-a", tabs: [{ id: "tab-a", title: "Jump", session_id: SessionA }] }),
    loadsession: JSON.stringify(Entries) }, async (Harness) => {
    await Harness.signIn();
    assert.equal(await Harness.text(".messages:visible .msg.user"), "Add a jump to @BP_Hero");
    assert.deepEqual(await Cards(Harness), ["done", "failed", "failed"]);
  });
  await withPage({}, async (Harness) => {
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    for (const [Step, Result] of [[1, Batch(true)], [2, Batch(false)], [3, JSON.parse(Batch(true))]]) {
      await Harness.callback("onAgentEvent", "tool_call", { type: "tool_call", step: Step, tool: "edit_blueprint", args: {} });
      await Harness.callback("onAgentEvent", "tool_result", { type: "tool_result", step: Step, result: Result });
    }
    assert.deepEqual(await Cards(Harness), ["done", "failed", "done"], "live cards follow the same rule");
  });
});
