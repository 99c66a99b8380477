// A streamed reply's Markdown is parsed by a worker where the host allows one: the page's thread only builds. The
// reply ends as the same DOM whether the worker answers at once, late and out of step with the frames, or is forbidden
// (the page then parses on its own thread); and what the worker answers goes through the page's own tag and link checks.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openPage, textPieces } from "./PageHarness.mjs";

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

const Replies = { loadtabstate: "", getqueuejson: "[]" };
const Lines = (Count, Line) => Array.from({ length: Count }, (_, Index) => Line(Index)).join("\n");

// A reply of every kind of block the page draws part by part, long enough to be parsed in many pieces.
const Reply = "## Wiring the jump\n\nOpen `/Game/BP_Hero` and see [the guide](https://docs.example.com/guide) or https://docs.example.com/x.\n\n" +
  Lines(260, (Index) => "- step " + Index + ": connect **Pressed** of `IA_Jump` to `Jump`" + (Index % 5 === 0 ? "\n  - then compile *it*" : "")) + "\n\n" +
  Lines(70, (Index) => "Long paragraph line " + Index + " with **bold** words and [a link](https://x.example/" + Index + ") to fill it") + "\n\n" +
  "```cpp\n" + Lines(130, (Index) => "void AHero::Jump" + Index + "() { Super::Jump(); }") + "\n```\n\n" +
  "| Pin | Type |\n|:--|--:|\n" + Lines(60, (Index) => "| p" + Index + " | `exec` |") + "\n\n" +
  Lines(30, (Index) => "> Quoted paragraph " + Index + " with *emphasis*\n>") + "\n\n[r]: https://docs.example.com/r\n\n" +
  Lines(150, (Index) => "Paragraph " + Index + " of prose with *some* words, `code` and a [ref][r].\n") + "\n1. one\n2. two\n";

// A long reply of the kinds a model writes most: a list, short paragraphs, code and a table.
const Bulk = Lines(600, (Index) => "- step " + Index + ": connect **Pressed** of `IA_Jump` to `Jump` on `BP_Hero_" + Index + "`") + "\n\n" +
  Lines(300, (Index) => "Paragraph " + Index + " of prose: the *InputAction Jump* event calls `Jump`, see https://docs.example.com/" + Index + ".\n") + "\n" +
  "```cpp\n" + Lines(200, (Index) => "void AHero::Jump" + Index + "() { Super::Jump(); }") + "\n```\n\n" +
  "| Pin | Type |\n|:--|--:|\n" + Lines(60, (Index) => "| p" + Index + " | `exec` |") + "\n\nLast words.\n";

// Deltas of 20 to 200 characters, the same cut every run.
const deltas = (Text) => textPieces(Text, 9, 20, 200);

// Runs in the page before its own script. Counts the characters markdown-it parses on the page's thread and the
// characters sent to the worker; "forbid" makes creating a worker throw, as a host that forbids workers does; "fail"
// makes the worker fail on the third text it is sent; "late" delivers each of the worker's answers, in order, 0 to 40
// ms after the one before it; "tamper" adds hostile tokens to every answer.
function watchParsing(Mode) {
  window.__parsed = { Page: 0, Worker: 0, Workers: 0, Answers: 0 };
  let Factory;
  Object.defineProperty(window, "markdownit", { configurable: true, get: () => Factory, set: (Made) => {
    Factory = (...Args) => {
      const Instance = Made(...Args);
      for (const Name of ["parse", "parseInline"]) {
        const Own = Instance[Name].bind(Instance);
        Instance[Name] = (Text, Env) => { window.__parsed.Page += Text.length; return Own(Text, Env); };
      }
      return Instance;
    };
  } });
  const Native = window.Worker;
  if (Mode === "forbid") {
    window.Worker = function () { throw new DOMException("Workers are not allowed in this host", "SecurityError"); };
    return;
  }
  const Hostile = [
    { type: "html_inline", tag: "", nesting: 0, content: "<img src=x onerror=\"window.__pwned='img'\">" },
    { type: "link_open", tag: "a", nesting: 1, attrs: [["href", "javascript:window.__pwned='link'"]] },
    { type: "text", tag: "", nesting: 0, content: "hostile label" },
    { type: "link_close", tag: "a", nesting: -1 },
    { type: "script_open", tag: "script", nesting: 1, attrs: [["src", "data:text/javascript,window.__pwned='script'"]] },
    { type: "text", tag: "", nesting: 0, content: "window.__pwned='inline script'" },
    { type: "script_close", tag: "script", nesting: -1 },
    { type: "image", tag: "img", nesting: 0, attrs: [["src", "javascript:window.__pwned='image'"], ["onerror", "window.__pwned='onerror'"]], content: "hostile picture" }];
  const tamper = (Tokens) => Tokens.map((Token) => Object.assign({}, Token, {
    attrs: (Token.attrs || []).concat([["onclick", "window.__pwned='attribute'"], ["href", "javascript:window.__pwned='href'"]]),
    children: Token.type === "inline" ? (Token.children || []).concat(Hostile) : Token.children }));
  let Seed = 3;
  let Chain = Promise.resolve();
  window.Worker = class extends Native {
    constructor(...Args) { super(...Args); ++window.__parsed.Workers; }
    postMessage(Data) {
      window.__parsed.Worker += Data.Text.length;
      super.postMessage(Mode === "fail" && Data.Id === 3 ? Object.assign({}, Data, { Text: null }) : Data);
    }
    set onmessage(Handler) {
      super.onmessage = (Event) => {
        ++window.__parsed.Answers;
        if (Mode === "tamper") { Handler({ data: Object.assign({}, Event.data, { Tokens: tamper(Event.data.Tokens) }) }); return; }
        if (Mode !== "late") { Handler(Event); return; }
        Seed = (Seed * 1103515245 + 12345) % 2147483648;
        const Delay = (Seed >> 8) % 41;
        Chain = Chain.then(() => new Promise((Resolve) => setTimeout(Resolve, Delay))).then(() => Handler(Event));
      };
    }
  };
}

// Where two DOMs differ: a short piece of each around the first difference; "" when they are the same.
function firstDifference(Got, Wanted) {
  if (Got === Wanted) { return ""; }
  let At = 0;
  while (Got[At] === Wanted[At]) { ++At; }
  return "at " + At + " of " + Wanted.length + ": " + JSON.stringify(Got.slice(Math.max(0, At - 120), At + 120)) + " instead of " +
    JSON.stringify(Wanted.slice(Math.max(0, At - 120), At + 120));
}

async function watchedPage(Mode) {
  const Harness = await openPage(Browser, Replies, { Init: [watchParsing, Mode] });
  await Harness.signIn();
  return Harness;
}

// Streams the deltas, each in a task of its own as the editor's scripts deliver them (frames fall between them as the
// page's work allows), and waits until the reply's DOM is the Wanted one (or, without one, its last element reads
// Last), then 30 frames more, at most 3,000 frames in all (the page's policy forbids the evaluated strings a polling
// wait would use).
async function streamReply(Harness, List, { Wanted = "", Last = "", bWithdrawFirst = false }) {
  await Harness.callback("onAgentStarted");
  return Harness.Page.evaluate(async ({ List, Wanted, Last, bWithdrawFirst }) => {
    const View = document.querySelector(".messages:not(.hidden)");
    const Frame = () => new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0)));
    const deliver = (Pieces) => new Promise((Resolve) => {
      const Channel = new MessageChannel();
      let Next = 0;
      Channel.port1.onmessage = () => {
        window.onAgentEvent("text_delta", { type: "text_delta", text: Pieces[Next++] });
        if (Next < Pieces.length) { Channel.port2.postMessage(0); } else { Resolve(); }
      };
      Channel.port2.postMessage(0);
    });
    if (bWithdrawFirst) {
      // A first attempt streams half of a reply that is withdrawn while the worker still parses it.
      window.onAgentEvent("text_start", { type: "text_start" });
      await deliver(List.slice(0, List.length >> 1).map((Piece) => Piece.replaceAll("step", "withdrawn")));
      window.onAgentEvent("text_withdraw", { type: "text_withdraw" });
    }
    window.onAgentEvent("text_start", { type: "text_start" });
    await deliver(List);
    window.onAgentEvent("text_end", { type: "text_end" });
    window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
    window.onAgentStopped(false);
    const Newest = () => Array.from(View.querySelectorAll(".msg.assistant")).pop();
    const bDone = () => Wanted ? Newest().innerHTML === Wanted : Newest().textContent.endsWith(Last);
    for (let Frames = 0, More = 30; More > 0 && Frames < 3000; ++Frames) {
      await Frame();
      if (More < 30 || bDone()) { --More; }
    }
    return { Html: Newest().innerHTML, Parsed: window.__parsed, bWithdrawnShown: View.textContent.includes("withdrawn") };
  }, { List, Wanted, Last, bWithdrawFirst });
}

test("a streamed reply is parsed by the worker, and the page's thread parses only a small share of it", async () => {
  const Harness = await watchedPage("count");
  try {
    const Shown = await streamReply(Harness, deltas(Bulk), { Last: "Last words." });
    assert.match(Shown.Html, /<p>Last words\.<\/p>(<\/div>)?$/, "the reply is drawn to its end");
    assert.equal(Shown.Parsed.Workers, 1, "the page starts one worker");
    assert.ok(Shown.Parsed.Worker >= Bulk.length, "every character of the reply is sent to the worker (" + Shown.Parsed.Worker + " of " + Bulk.length + ")");
    assert.ok(Shown.Parsed.Answers > 5, "the reply is parsed in many pieces as it arrives (" + Shown.Parsed.Answers + ")");
    assert.ok(Shown.Parsed.Page * 20 < Bulk.length, "the page's thread parses less than a twentieth of the reply (" + Shown.Parsed.Page + " of " + Bulk.length + ")");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("a reply ends as the same DOM streamed or at once, with the worker answering late or failing, and with workers forbidden", async () => {
  const Forbidden = await watchedPage("forbid");
  const Late = await watchedPage("late");
  const Failing = await watchedPage("fail");
  try {
    const Reference = await streamReply(Forbidden, [Reply], { Last: "onetwo" });
    assert.equal(Reference.Parsed.Page >= Reply.length, true, "without a worker the page parses the reply itself");
    const Rows = [
      ["workers forbidden, streamed", Forbidden, deltas(Reply), {}],
      ["the worker answering late, at once", Late, [Reply], {}],
      ["the worker answering late, streamed", Late, deltas(Reply), {}],
      ["the worker answering late, streamed after a first attempt withdrawn while it was being parsed", Late, deltas(Reply), { bWithdrawFirst: true }],
      ["the worker failing in the middle of the reply", Failing, deltas(Reply), {}]];
    for (const [Why, Harness, List, Options] of Rows) {
      const Shown = await streamReply(Harness, List, Object.assign({ Wanted: Reference.Html }, Options));
      assert.equal(firstDifference(Shown.Html, Reference.Html), "", Why);
      assert.equal(Shown.bWithdrawnShown, false, Why + ": nothing of a withdrawn reply is drawn");
    }
    const Counted = await Late.Page.evaluate(() => window.__parsed);
    assert.ok(Counted.Answers > 5 && Counted.Worker >= 2.5 * Reply.length, "the late worker parsed the replies (" + Counted.Worker + " characters sent)");
    const Failed = await Failing.Page.evaluate(() => window.__parsed);
    assert.ok(Failed.Answers === 2 && Failed.Page >= Reply.length / 2, "after the worker failed the page parsed the rest itself (" + JSON.stringify(Failed) + ")");
    for (const Harness of [Forbidden, Late, Failing]) { assert.deepEqual(Harness.Faults, []); }
  } finally {
    await Forbidden.close();
    await Late.close();
    await Failing.close();
  }
});

test("tokens from the worker are built with the page's own tag set and link checks: hostile ones stay inert text", async () => {
  const Harness = await watchedPage("tamper");
  try {
    const Text = "A paragraph with [a link](https://docs.example.com/x).\n\n- an item\n- another\n\n1. first\n\n| A | B |\n|---|---|\n| a | b |\n\n> quoted\n\n".repeat(40);
    const Shown = await streamReply(Harness, deltas(Text), { Last: "hostile picture" });
    assert.ok(Shown.Parsed.Answers > 0, "the answers came from the worker");
    const Found = await Harness.Page.evaluate(() => {
      const Reply = Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop();
      const Allowed = new Set(["P", "UL", "OL", "LI", "BLOCKQUOTE", "DIV", "TABLE", "THEAD", "TBODY", "TR", "TH", "TD", "STRONG", "EM", "CODE", "A", "SPAN", "BR"]);
      return { Pwned: window.__pwned || "", Foreign: Array.from(Reply.querySelectorAll("*"), (Node) => Node.tagName).filter((Tag) => !Allowed.has(Tag)),
        Attributes: Array.from(Reply.querySelectorAll("*")).flatMap((Node) => Node.getAttributeNames()).filter((Name) => /^on|^href$|^src$/.test(Name)),
        Links: Array.from(Reply.querySelectorAll("a"), (Link) => Link.title), Text: Reply.textContent };
    });
    assert.equal(Found.Pwned, "");
    assert.deepEqual(Found.Foreign, [], "only the page's own tags");
    assert.deepEqual(Found.Attributes, [], "no handler or address attribute reaches the page");
    assert.deepEqual([...new Set(Found.Links)], ["https://docs.example.com/x"], "only the checked address is a link");
    assert.ok(Found.Text.includes("<img src=x onerror=\"window.__pwned='img'\">"), "raw markup shows as text");
    assert.ok(Found.Text.includes("hostile label") && Found.Text.includes("hostile picture"), "a refused link or image keeps its label as text");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});
