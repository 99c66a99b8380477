// The page at dock width and wide: the top bar, tool cards, the question card, following the output, and banners
// never push a control out of reach or widen the message view.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openPage } from "./PageHarness.mjs";

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

const Replies = { loadtabstate: "", getqueuejson: "[]", getavailablemodels: "[]", getsourcecodeeditors: "[]", getprojectcontextstatus: "" };
const Widths = [360, 480, 1280];
const LongPath = "/Game/Characters/Heroes/Blueprints/Locomotion/BP_HeroCharacter_WithDoubleJump";

async function withPage(Viewport, Body) {
  const Harness = await openPage(Browser, Replies, { Viewport });
  try {
    await Body(Harness);
    assert.deepEqual(Harness.Faults, [], "no script errors or CSP violations");
  } finally {
    await Harness.close();
  }
}

// Whether the element lies wholly inside the window, so a click reaches it.
async function insideWindow(Harness, Selector) {
  return Harness.Page.locator(Selector).first().evaluate((Node) => {
    const Box = Node.getBoundingClientRect();
    return Box.width > 0 && Box.left >= 0 && Box.right <= window.innerWidth + 0.5 && Box.top >= 0 && Box.bottom <= window.innerHeight + 0.5;
  });
}
async function pageWidth(Harness) { return Harness.Page.evaluate(() => Math.max(document.documentElement.scrollWidth, document.body.scrollWidth)); }
async function viewOverflow(Harness) {
  return Harness.Page.locator(".messages:visible").evaluate((View) => View.scrollWidth - View.clientWidth);
}
async function run(Harness, Events) {
  await Harness.callback("onAgentStarted");
  for (const Event of Events) { await Harness.callback("onAgentEvent", Event.type, Event); }
}

test("the top bar keeps the title and model on one line and every control in reach at 360, 480 and 1280 pixels", async () => {
  for (const Width of Widths) {
    await withPage({ width: Width, height: 640 }, async (Harness) => {
      await Harness.signIn({ blueprint: LongPath, model: "Claude Sonnet 4.5 (1M context)", modeName: "Adaptive", effort: "high" });
      const Bar = await Harness.Page.locator("#topbar").evaluate((Node) => ({
        Height: Node.getBoundingClientRect().height,
        TitleLines: Node.querySelector("#appTitle").getClientRects().length,
        TitleHeight: Node.querySelector("#appTitle").getBoundingClientRect().height,
        ModelHeight: Node.querySelector("#modelLabel").getBoundingClientRect().height,
        PathCut: Array.from(Node.querySelectorAll("#focusedLabel > span")).some((Span) => Span.scrollWidth > Span.clientWidth),
        Tooltip: Node.querySelector("#focusedLabel").title }));
      assert.ok(Bar.Height < 40, Width + ": the bar is one row high, not " + Bar.Height);
      assert.ok(Bar.TitleHeight < 24 && Bar.ModelHeight < 24, Width + ": title and model label do not wrap");
      assert.equal(Bar.Tooltip, "Focused Blueprint: " + LongPath, Width + ": the whole path is in the tooltip");
      if (Width < 1280) { assert.ok(Bar.PathCut, Width + ": the path gives way with an ellipsis"); }
      assert.ok(await pageWidth(Harness) <= Width, Width + ": nothing runs past the window's edge");
      for (const Control of ["#historyButton", "#settingsButton", "#newTabButton", "#sendButton", "#input", "#includeBlueprint"]) {
        assert.ok(await insideWindow(Harness, Control), Width + ": " + Control + " is in reach");
      }
      await Harness.Page.click("#historyButton");
      assert.ok(await Harness.visible("#history"), Width + ": History opens");
      assert.ok(await insideWindow(Harness, "#historyClose"), Width + ": History's Close is in reach");
      await Harness.Page.click("#historyClose");
      await Harness.Page.click("#settingsButton");
      assert.ok(await Harness.visible("#settings"), Width + ": Settings opens");
      for (const Control of ["#modelSelect", "#keySave", "#logoutButton", "#checkUpdateButton"]) {
        await Harness.Page.locator(Control).scrollIntoViewIfNeeded();
        assert.ok(await insideWindow(Harness, Control), Width + ": " + Control + " in Settings is in reach");
      }
      if (Width === 480) { await Harness.screenshot("topbar-long-path"); }
    });
  }
});

test("tool cards pretty-print, wrap long tokens and cap their height, and never widen the message view", async () => {
  await withPage({ width: 480, height: 720 }, async (Harness) => {
    await Harness.signIn();
    const LongToken = "A".repeat(20000);
    const Big = { success: true, rows: Array.from({ length: 20000 }, (_, Index) => ({ index: Index, name: "row_" + Index, note: "x".repeat(20) })) };
    await run(Harness, [
      { type: "tool_call", step: 1, tool: "read_blueprint_with_a_rather_long_tool_name_that_goes_on", args: { path: "/Game/BP_Hero", token: LongToken } },
      { type: "tool_result", step: 1, result: Big },
      { type: "tool_call", step: 2, tool: "list", args: "[1,2]" },
      { type: "tool_result", step: 2, result: "plain text result" }]);
    const View = Harness.Page.locator(".messages:visible");
    const [First, Second] = [View.locator(".tool").nth(0), View.locator(".tool").nth(1)];
    await First.locator(".tool-args summary").click();
    await First.locator(".tool-result summary").click();
    assert.ok(JSON.stringify(Big).length > 1000000, "the result is over 1 MB");
    assert.equal(await viewOverflow(Harness), 0, "one long token does not widen the view");
    assert.ok(await pageWidth(Harness) <= 480);
    const Args = await First.locator(".tool-args .tool-text").evaluate((Box) => ({ Text: Box.textContent, Font: getComputedStyle(Box).fontFamily, Overflow: Box.scrollWidth - Box.clientWidth }));
    assert.ok(Args.Text.startsWith('{\n  "path": "/Game/BP_Hero",\n  "token": "AAAA'), "arguments are pretty-printed JSON");
    assert.match(Args.Font, /monospace|Menlo|Consolas/);
    assert.equal(Args.Overflow, 0, "the long token wraps inside its box");
    const CardHeight = await First.evaluate((Card) => Card.getBoundingClientRect().height);
    assert.ok(CardHeight < 700, "an expanded 1 MB result keeps the card short, not " + CardHeight + " pixels");
    const Result = First.locator(".tool-result");
    assert.ok(await Result.locator(".tool-text").evaluate((Box) => Box.scrollHeight > Box.clientHeight), "the result scrolls in its own box");
    assert.match(await Result.locator(".tool-more").textContent(), /Showing 20,000 of [\d,]+ characters/);
    await Harness.screenshot("tool-cards");
    await Result.locator("button.show-all").click();
    const Full = await Result.locator(".tool-text").evaluate((Box) => Box.textContent.length);
    assert.equal(Full, JSON.stringify(Big, null, 2).length, "show all shows the whole result");
    assert.equal(await viewOverflow(Harness), 0, "the whole result still does not widen the view");
    await Second.locator(".tool-args summary").click();
    assert.equal(await Second.locator(".tool-args .tool-text").textContent(), "[\n  1,\n  2\n]", "JSON text is pretty-printed too");
    await Second.locator(".tool-result summary").click();
    assert.equal(await Second.locator(".tool-result .tool-text").textContent(), "plain text result");
    assert.ok(!(await Second.locator(".tool-result .tool-more").isVisible()), "a short result offers no show all");
  });
});

test("the question card's Answer button stays in view while many questions scroll", async () => {
  for (const Width of [480, 1280]) {
    await withPage({ width: Width, height: 600 }, async (Harness) => {
      await Harness.signIn();
      const Questions = Array.from({ length: 4 }, (_, Index) => ({ question: "Question number " + (Index + 1) + "?", header: "Q" + (Index + 1),
        options: ["First option", "Second option", "Third option", "Fourth option", "Fifth option"] }));
      await run(Harness, [{ type: "question", question_id: "Q1", questions: Questions }]);
      const Card = Harness.Page.locator(".question-card");
      assert.ok(await Card.locator(".questions").evaluate((Box) => Box.scrollHeight > Box.clientHeight), Width + ": the questions scroll");
      assert.ok(await insideWindow(Harness, ".question-card button[type=submit]"), Width + ": Answer is visible");
      const Answer = await Card.locator("button[type=submit]").evaluate((Button) => {
        const View = Button.closest(".messages").getBoundingClientRect();
        const Box = Button.getBoundingClientRect();
        return Box.top >= View.top && Box.bottom <= View.bottom;
      });
      assert.ok(Answer, Width + ": Answer is inside the message view");
      await Card.locator(".questions").evaluate((Box) => { Box.scrollTop = Box.scrollHeight; });
      assert.ok(await insideWindow(Harness, ".question-card button[type=submit]"), Width + ": Answer stays while the questions scroll");
      await Card.locator("label", { hasText: "Fifth option" }).last().click();
      await Card.locator("button[type=submit]").click();
      const [[, Answers]] = await Harness.calls("answerquestion");
      assert.equal(JSON.parse(Answers)["Question number 4?"], "Fifth option");
      if (Width === 480) { await Harness.screenshot("question-many"); }
    });
  }
});

// Scrolls the visible message view as the user does, with the mouse wheel over it.
async function wheelOverView(Harness, DeltaY) {
  const Box = await Harness.Page.locator(".messages:visible").boundingBox();
  await Harness.Page.mouse.move(Box.x + Box.width / 2, Box.y + Box.height / 2);
  await Harness.Page.mouse.wheel(0, DeltaY);
  await Harness.Page.waitForFunction(() => true);
  await Harness.settle();
  await Harness.settle();
}

test("the view follows new output only at its bottom; scrolled up it stays put and offers jump to latest", async () => {
  await withPage({ width: 480, height: 600 }, async (Harness) => {
    await Harness.signIn();
    const Paragraph = (Index) => ({ type: "text_delta", text: "Paragraph " + Index + " of the answer, long enough to take a few lines in the dock.\n\n" });
    await run(Harness, [{ type: "text_start" }, ...Array.from({ length: 40 }, (_, Index) => Paragraph(Index))]);
    const View = Harness.Page.locator(".messages:visible");
    const Gap = () => View.evaluate((Node) => Node.scrollHeight - Node.clientHeight - Node.scrollTop);
    assert.ok(await Gap() <= 1, "at the bottom, the view follows the output");
    assert.ok(!(await Harness.visible("#jumpLatest")));
    await wheelOverView(Harness, -600);
    const Kept = await View.evaluate((Node) => Node.scrollTop);
    assert.ok(await Gap() > 300, "the wheel scrolled the view up");
    for (let Index = 40; Index < 60; ++Index) { await Harness.callback("onAgentEvent", "text_delta", Paragraph(Index)); }
    await Harness.callback("onAgentEvent", "tool_call", { type: "tool_call", step: 1, tool: "add_node", args: {} });
    assert.equal(await View.evaluate((Node) => Node.scrollTop), Kept, "scrolled up, the position is kept");
    assert.ok(await Harness.visible("#jumpLatest"), "jump to latest is offered");
    assert.ok(await insideWindow(Harness, "#jumpLatest"));
    await Harness.screenshot("jump-to-latest");
    await Harness.Page.click("#jumpLatest");
    await Harness.settle();
    assert.ok(await Gap() <= 1, "jumping goes to the newest output");
    assert.ok(!(await Harness.visible("#jumpLatest")));
    await Harness.callback("onAgentEvent", "text_delta", Paragraph(60));
    await Harness.callback("onAgentEvent", "text_delta", Paragraph(61));
    assert.ok(await Gap() <= 1, "and follows it again");
    await wheelOverView(Harness, -200);
    assert.ok(await Harness.visible("#jumpLatest"));
    await wheelOverView(Harness, 100000);
    await Harness.callback("onAgentEvent", "text_delta", Paragraph(62));
    assert.ok(await Gap() <= 1, "scrolling back to the bottom by hand follows again");
    assert.ok(!(await Harness.visible("#jumpLatest")));
    // A scroll the page makes itself, once the user's own scrolling is over, is no reason to stop following.
    await Harness.Page.waitForTimeout(500);
    await View.evaluate((Node) => { Node.scrollTop = 0; });
    await Harness.settle();
    await Harness.callback("onAgentEvent", "text_delta", Paragraph(63));
    assert.ok(await Gap() <= 1, "a scroll that was not the user's leaves the view following");
  });
});

test("tool events arriving zero to two frames apart never stop the view following", async () => {
  await withPage({ width: 480, height: 600 }, async (Harness) => {
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    const View = Harness.Page.locator(".messages:visible");
    // The events arrive as the editor's scripts do, each in a task of its own, with 0, 1 or 2 frames between them.
    const Worst = await Harness.Page.evaluate(async () => {
      const Frame = () => new Promise((Resolve) => requestAnimationFrame(() => Resolve()));
      const Task = () => new Promise((Resolve) => setTimeout(Resolve, 0));
      const View = document.querySelector(".messages:not(.hidden)") || document.querySelector(".messages");
      let Worst = 0;
      for (let Step = 1; Step <= 120; ++Step) {
        window.onAgentEvent("tool_call", { type: "tool_call", step: Step, tool: "add_node", args: { node: "Node " + Step, note: "x".repeat(Step % 7 * 40) } });
        await Task();
        window.onAgentEvent("tool_result", { type: "tool_result", step: Step, result: { success: true, node_id: "N" + Step } });
        for (let Count = Step % 3; Count > 0; --Count) { await Frame(); }
        await Task();
        Worst = Math.max(Worst, View.scrollHeight - View.clientHeight - View.scrollTop);
      }
      await Frame();
      await Frame();
      return { Worst, Final: View.scrollHeight - View.clientHeight - View.scrollTop };
    });
    assert.ok(Worst.Final <= 1, "the view ends at the bottom, not " + Worst.Final + " pixels above it");
    assert.ok(!(await Harness.visible("#jumpLatest")), "jump to latest is not offered");
    assert.ok(await View.evaluate((Node) => Node.scrollHeight > 4 * Node.clientHeight), "the output is several views long");
  });
});

// 300 user messages, each with a short reply.
async function add300Messages(Harness) {
  await Harness.Page.evaluate(() => {
    for (let Index = 0; Index < 300; ++Index) {
      window.onUserMessageBroadcast("Message " + Index + " with some words to wrap");
      window.onAgentEvent("text_start", { type: "text_start" });
      window.onAgentEvent("text_delta", { type: "text_delta", text: "Reply " + Index + ": *done*.\n" });
      window.onAgentEvent("text_end", { type: "text_end" });
    }
  });
  await Harness.settle();
}

test("after 300 messages, what is out of view is left unrendered and the view still follows", async () => {
  await withPage({ width: 480, height: 600 }, async (Harness) => {
    await Harness.signIn();
    await add300Messages(Harness);
    await Harness.settle();
    const View = Harness.Page.locator(".messages:visible");
    const Skipped = await View.evaluate((Node) => Array.from(Node.children).filter((Child) => getComputedStyle(Child).contentVisibility === "auto").length);
    assert.ok(Skipped >= 580, "every message but the newest may be skipped while out of view, not only " + Skipped);
    assert.ok(await View.evaluate((Node) => Node.scrollHeight - Node.clientHeight - Node.scrollTop) <= 1, "the view is at the newest message");
    await Harness.Page.fill("#input", "typing stays on the page");
    assert.equal(await Harness.Page.inputValue("#input"), "typing stays on the page");
  });
});

// Which part of the page the browser lays out for each key typed after 300 messages, read from its own layout trace:
// the composer alone, not the document with the whole messages view. The composer still takes the size the user
// drags it to.
test("after 300 messages, a key typed in the composer lays out the composer alone, and the composer still resizes", async () => {
  await withPage({ width: 480, height: 600 }, async (Harness) => {
    await Harness.signIn();
    await add300Messages(Harness);
    await Harness.Page.click("#input");
    await Harness.settle();
    const Cdp = await Harness.Page.context().newCDPSession(Harness.Page);
    const Events = [];
    Cdp.on("Tracing.dataCollected", (Data) => Events.push(...Data.value));
    const Collected = new Promise((Resolve) => Cdp.once("Tracing.tracingComplete", Resolve));
    await Cdp.send("Tracing.start", { traceConfig: { includedCategories: ["devtools.timeline"] }, transferMode: "ReportEvents" });
    for (const Key of ["W", "i", "r", "e", "Enter", "j"]) {
      await Harness.Page.keyboard.press(Key === "Enter" ? "Shift+Enter" : Key);
      await Harness.settle();
    }
    await Cdp.send("Tracing.end");
    await Collected;
    const Layouts = Events.filter((Event) => Event.name === "Layout" && Event.args.endData);
    assert.ok(Layouts.length >= 6, "each key is laid out (" + Layouts.length + " layouts)");
    const Roots = Layouts.flatMap((Event) => Event.args.endData.layoutRoots.map((Root) => Root.nodeName));
    assert.deepEqual([...new Set(Roots)], ["TEXTAREA id='input'"], "each key lays out from the composer alone");
    assert.ok(Layouts.every((Event) => Event.args.beginData.totalObjects < 20), "a key lays out a handful of objects, not " +
      Math.max(...Layouts.map((Event) => Event.args.beginData.totalObjects)));
    assert.equal(await Harness.Page.inputValue("#input"), "Wire\nj");
    // Dragged down by its corner, the composer grows; the messages view gives it the room.
    const Before = await Harness.Page.locator("#input").boundingBox();
    const ViewBefore = await Harness.Page.locator(".messages:visible").boundingBox();
    await Harness.Page.mouse.move(Before.x + Before.width - 3, Before.y + Before.height - 3);
    await Harness.Page.mouse.down();
    await Harness.Page.mouse.move(Before.x + Before.width - 3, Before.y + Before.height + 27, { steps: 4 });
    await Harness.Page.mouse.up();
    await Harness.settle();
    const After = await Harness.Page.locator("#input").boundingBox();
    const ViewAfter = await Harness.Page.locator(".messages:visible").boundingBox();
    assert.ok(After.height >= Before.height + 20, "dragged down, the composer grows with the drag (" + Before.height + " to " + After.height + ")");
    assert.ok(Math.abs(ViewBefore.height - ViewAfter.height - (After.height - Before.height)) <= 1, "the messages view gives up the room the composer takes");
  });
});

// Every kind of item the output holds, so that none is left rendered while out of view once newer items follow.
const ItemKinds = [
  ["user message", "msg user", () => window.onUserMessageBroadcast("Wire the jump input")],
  ["thinking", "thinking", () => window.onAgentEvent("thinking", { type: "thinking", text: "Which event fires first?" })],
  ["reply", "msg assistant", () => {
    window.onAgentEvent("text_start", { type: "text_start" });
    window.onAgentEvent("text_delta", { type: "text_delta", text: "Connect **Pressed** to `Jump`.\n\n- one\n- two\n" });
    window.onAgentEvent("text_end", { type: "text_end" });
  }],
  ["tool card", "card tool", () => window.onAgentEvent("tool_call", { type: "tool_call", step: String(Math.random()), tool: "add_node", args: { node: "Jump" } })],
  ["question", "card question-card", () => window.onAgentEvent("question", { type: "question", question_id: "q", questions: [{ question: "Which key?", options: [] }] })],
  ["to-do list", "card todos-card", () => window.onAgentEvent("todos", { type: "todos", todos: [{ content: "Compile", status: "pending" }] })],
  ["plan", "card plan-card", () => window.onAgentEvent("plan_ready", { type: "plan_ready", title: "Plan", description: "Add the event" })],
  ["error", "card error-card", () => window.onAgentEvent("error", { type: "error", error: "The service is busy" })],
  ["done line", "done-line", () => window.onAgentEvent("done", { type: "done", steps: 1, tokens: 10, status: "completed" })]];

test("every kind of item in the output is left unrendered out of view once twenty newer items follow it", async () => {
  await withPage({ width: 480, height: 600 }, async (Harness) => {
    await Harness.signIn();
    for (const [, , Add] of ItemKinds) {
      await Harness.callback("onAgentStarted");
      await Harness.Page.evaluate(Add);
    }
    await Harness.Page.evaluate(() => { for (let Index = 0; Index < 20; ++Index) { window.onUserMessageBroadcast("Newer message " + Index); } });
    await Harness.settle();
    const Items = await Harness.Page.locator(".messages:visible").evaluate((View) => Array.from(View.children).map((Child) =>
      ({ ClassName: Child.className, bSkippable: getComputedStyle(Child).contentVisibility === "auto" })));
    const Older = Items.slice(0, -20);
    for (const [Kind, ClassName] of ItemKinds) {
      const Found = Older.filter((Item) => ClassName.split(" ").every((Name) => Item.ClassName.split(" ").includes(Name)));
      assert.ok(Found.length > 0, Kind + ": the output holds one");
      assert.ok(Found.every((Item) => Item.bSkippable), Kind + ": may be skipped while out of view");
    }
    assert.ok(Older.every((Item) => Item.bSkippable), "every older item may be skipped: " + Older.filter((Item) => !Item.bSkippable).map((Item) => Item.ClassName).join(", "));
    assert.ok(Items.slice(-20).every((Item) => !Item.bSkippable), "the twenty newest items are always rendered");
  });
});

test("long banner texts scroll in their own area and leave the composer and footer in place", async () => {
  for (const Width of [480, 1280]) {
    await withPage({ width: Width, height: 600 }, async (Harness) => {
      await Harness.signIn();
      const Long = "A very long note. ".repeat(400) + "Unbroken" + "X".repeat(3000);
      await Harness.callback("onUpdateCheckResult", { current: "0.7.1", latest: "9".repeat(300), hasUpdate: true, hasMatchingAsset: true, url: "https://orlix.example/u.zip", size: 1, notes: Long, error: "" });
      await Harness.Page.click("#updateNotesButton");
      await Harness.callback("onDiffReady", 123456789);
      await Harness.callback("onUpdateInstallResult", { ok: false, error: Long });
      assert.ok(await pageWidth(Harness) <= Width, Width + ": nothing runs past the window's edge");
      for (const Control of ["footer", "#sendButton", "#input", "#updateInstallButton", "#diffAccept"]) {
        await Harness.Page.locator(Control).scrollIntoViewIfNeeded();
        assert.ok(await insideWindow(Harness, Control), Width + ": " + Control + " is in reach");
      }
      const Overlap = await Harness.Page.evaluate(() => {
        const Footer = document.querySelector("footer").getBoundingClientRect();
        return Array.from(document.querySelectorAll(".banner:not(.hidden)")).some((Banner) => {
          const Box = Banner.getBoundingClientRect();
          const Area = Banner.closest(".notices").getBoundingClientRect();
          return Math.min(Box.bottom, Area.bottom) > Footer.top;
        });
      });
      assert.ok(!Overlap, Width + ": no banner runs over the footer");
      assert.ok(await Harness.Page.locator("#notices").evaluate((Area) => Area.scrollHeight > Area.clientHeight), Width + ": the notices scroll");
      if (Width === 480) { await Harness.screenshot("long-banners"); }
    });
  }
});

test("a restored long chat opens at its newest message, at start and when another restored tab is first shown", async () => {
  const Entries = [{ type: "session_start", model: "m" }];
  for (let Index = 0; Index < 60; ++Index) {
    Entries.push({ type: "user_message", content: "Question " + Index + " with a few words to wrap" });
    Entries.push({ type: "assistant_message", content: [{ type: "text", text: "Answer " + Index + ":\n\n- one point\n- another point\n\n" + "word ".repeat(80) },
      { type: "tool_use", id: "toolu_" + Index, name: "read_blueprint", input: { path: "/Game/BP" } }] });
    Entries.push({ type: "tool_result_message", results: [{ type: "tool_result", tool_use_id: "toolu_" + Index, content: "{\"success\":true}" }] });
  }
  Entries.push({ type: "assistant_message", content: [{ type: "text", text: "The last answer" }] });
  const TabFile = JSON.stringify({ version: 1, active: "tab-a", tabs: [{ id: "tab-a", title: "First", session_id: "0f8e2a34-1b2c-4d5e-8f90-a1b2c3d4e5f6" },
    { id: "tab-b", title: "Second", session_id: "9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d" }] });
  for (const Width of [480, 1280]) {
    const Harness = await openPage(Browser, Object.assign({}, Replies, { loadtabstate: TabFile, loadsession: JSON.stringify(Entries) }),
      { Viewport: { width: Width, height: 600 } });
    try {
      await Harness.signIn();
      for (const Name of ["First", "Second"]) {
        if (Name === "Second") { await Harness.Page.locator(".tab", { hasText: Name }).click(); }
        await Harness.settle();
        await Harness.settle();
        const View = Harness.Page.locator(".messages:visible");
        const Where = Width + " px, " + Name;
        const [Gap, Range] = await View.evaluate((Node) => [Node.scrollHeight - Node.clientHeight - Node.scrollTop, Node.scrollHeight - Node.clientHeight]);
        assert.ok(Range > 2000, Where + ": the chat is long enough to scroll, not " + Range + " px");
        assert.ok(Gap <= 1, Where + ": the view ends at the bottom, not " + Gap + " px above it");
        assert.ok(await View.evaluate((Node) => {
          const Last = Node.lastElementChild.getBoundingClientRect();
          const Box = Node.getBoundingClientRect();
          return Node.lastElementChild.textContent === "The last answer" && Last.top >= Box.top && Last.bottom <= Box.bottom;
        }), Where + ": the last answer is in view");
        assert.ok(!(await Harness.visible("#jumpLatest")), Where + ": jump to latest is not offered");
        if (Width === 480 && Name === "First") {
          // The screenshots resize the panel to each width and back; a view that follows stays at its bottom throughout.
          await Harness.screenshot("restored-long-chat");
          assert.ok(await View.evaluate((Node) => Node.scrollHeight - Node.clientHeight - Node.scrollTop) <= 1, "still at the bottom after the panel was resized");
        }
      }
      assert.deepEqual(await Harness.calls("loadsession"), [["0f8e2a34-1b2c-4d5e-8f90-a1b2c3d4e5f6"], ["9a8b7c6d-5e4f-4a3b-9c2d-1e0f9a8b7c6d"]]);
      assert.deepEqual(Harness.Faults, [], "no script errors or CSP violations");
    } finally {
      await Harness.close();
    }
  }
});
