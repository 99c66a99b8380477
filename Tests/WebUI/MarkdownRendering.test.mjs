// Replies and plans render as Markdown (CommonMark with GitHub tables) built from markdown-it's tokens, with the
// page's link rule, no raw HTML, and hidden text-direction controls shown instead of applied.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import vm from "node:vm";
import { launchBrowser, openPage, PagePath } from "./PageHarness.mjs";
import { classFieldHelper, inlineInto, libraryText, packageBuild, pinnedVersion } from "../../Tools/InlinePageLibrary/InlinePageLibrary.mjs";

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

const Replies = { loadtabstate: "", getqueuejson: "[]" };

// Streams one reply in the given pieces and returns the markup the page built for it.
async function renderReply(Harness, Pieces) {
  await Harness.callback("onAgentStarted");
  await Harness.Page.evaluate((List) => {
    window.onAgentEvent("text_start", { type: "text_start" });
    for (const Text of List) { window.onAgentEvent("text_delta", { type: "text_delta", text: Text }); }
    window.onAgentEvent("text_end", { type: "text_end" });
    window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
    window.onAgentStopped(false);
  }, Pieces);
  await Harness.settle();
  return Harness.Page.evaluate(() => { const All = document.querySelectorAll(".messages:not(.hidden) .msg.assistant"); return All[All.length - 1].innerHTML; });
}

function link(Kind, Target, Label) { return '<a class="' + Kind + '-link" title="' + Target + '" tabindex="0">' + Label + "</a>"; }

const MarkdownCases = [
  { Text: "# Title\n\nSome **bold**, *em*, `code` and ~~gone~~.", Html: "<h1>Title</h1><p>Some <strong>bold</strong>, <em>em</em>, <code>code</code> and <s>gone</s>.</p>", Why: "heading and inline emphasis" },
  { Text: "- a\n  - nested\n- b\n\n3. three\n4. four", Html: '<ul><li>a<ul><li>nested</li></ul></li><li>b</li></ul><ol start="3"><li>three</li><li>four</li></ol>', Why: "nested and numbered lists" },
  { Text: "| Name | Cost |\n|:--|--:|\n| Jump | 2 |", Html: '<div class="table-wrap"><table><thead><tr><th style="text-align: left;">Name</th><th style="text-align: right;">Cost</th></tr></thead><tbody><tr><td style="text-align: left;">Jump</td><td style="text-align: right;">2</td></tr></tbody></table></div>', Why: "a GitHub table with alignment" },
  { Text: "> quoted\n\n---\n\nafter", Html: "<blockquote><p>quoted</p></blockquote><hr><p>after</p>", Why: "block quote and rule" },
  { Text: "one\ntwo", Html: "<p>one<br>two</p>", Why: "a line break in a paragraph stays a line break in a chat reply" },
  { Text: "<b>x</b> <img src=x onerror=alert(1)>\n\n<div>block</div>", Html: "<p>&lt;b&gt;x&lt;/b&gt; &lt;img src=x onerror=alert(1)&gt;</p><p>&lt;div&gt;block&lt;/div&gt;</p>", Why: "raw HTML is text" },
  { Text: "```cpp\nJump();\n```", Html: '<div class="code-block"><div class="code-head"><span class="code-lang">cpp</span><button class="copy" type="button">Copy</button></div><pre><code>Jump();</code></pre></div>', Why: "fenced code gets a language label and a copy button" },
  { Text: "abc\u202Edef\u2066x", Html: 'abc<span class="bidi-mark" data-name="RLO" title="A hidden text-direction control (U+202E), shown here and not applied"></span>def<span class="bidi-mark" data-name="LRI" title="A hidden text-direction control (U+2066), shown here and not applied"></span>x', Why: "direction overrides are named, not applied", bInParagraph: true }
];

const LinkCases = [
  { Text: "[docs](https://docs.example.com/x)", Html: link("web", "https://docs.example.com/x", "docs"), Why: "a titled web link keeps its words" },
  { Text: "[hero](/Game/BP_Hero)", Html: link("asset", "/Game/BP_Hero", "hero"), Why: "an asset path opens in the editor" },
  { Text: "[https://good.example](https://evil.example/)", Html: link("web", "https://evil.example/", "https://evil.example/"), Why: "a label that reads as an address shows the real target" },
  { Text: "[www.good.example](https://evil.example/)", Html: link("web", "https://evil.example/", "https://evil.example/"), Why: "so does a label without a scheme" },
  { Text: "<https://auto.example/p>", Html: link("web", "https://auto.example/p", "https://auto.example/p"), Why: "an autolink is one link, not a link inside a link" },
  { Text: "see https://a.example/b. and /Game/Maps/L1", Html: "see " + link("web", "https://a.example/b", "https://a.example/b") + ". and " + link("asset", "/Game/Maps/L1", "/Game/Maps/L1"), Why: "bare addresses and asset paths become links, without trailing punctuation" },
  { Text: "is it https://a.example/q?x=1!?... or https://b.example/c.d; or /Game/A.B.", Html: "is it " + link("web", "https://a.example/q?x=1", "https://a.example/q?x=1") + "!?... or " + link("web", "https://b.example/c.d", "https://b.example/c.d") + "; or " + link("asset", "/Game/A.B", "/Game/A.B") + ".", Why: "a run of punctuation ends an address, a dot inside it does not" },
  { Text: "[mail](mailto:a@b.example) [ftp](ftp://x.example) [rel](../x) [js](JAVASCRIPT:alert(1))", Html: "mail ftp rel [js](JAVASCRIPT:alert(1))", Why: "any other target is plain text" },
  { Text: "![shot](https://x.example/i.png) ![local](file:///etc/passwd)", Html: link("web", "https://x.example/i.png", "shot") + " ![local](file:///etc/passwd)", Why: "images load nothing; a web image is a link" },
  { Text: "`/Game/BP_Hero`", Html: "<code>" + link("asset", "/Game/BP_Hero", "/Game/BP_Hero") + "</code>", Why: "an asset path in inline code is a link" }
];

test("Markdown renders as structure, raw HTML stays text, and only web and asset links are made", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    for (const Case of MarkdownCases) {
      const Html = await renderReply(Harness, [Case.Text]);
      assert.equal(Html, Case.bInParagraph ? "<p>" + Case.Html + "</p>" : Case.Html, Case.Why);
    }
    for (const Case of LinkCases) {
      assert.equal(await renderReply(Harness, [Case.Text]), "<p>" + Case.Html + "</p>", Case.Why);
    }
    assert.equal(await Harness.Page.locator("a[href], img, iframe").count(), 0, "no element that loads or navigates");
    await Harness.Page.locator('.msg.assistant a.web-link:text-is("docs")').click();
    await Harness.Page.locator('.msg.assistant a.asset-link:text-is("hero")').click();
    await Harness.Page.locator('.msg.assistant a.web-link:text-is("https://evil.example/")').first().click();
    assert.deepEqual(await Harness.calls("openinbrowser"), [["https://docs.example.com/x"], ["https://evil.example/"]]);
    assert.deepEqual(await Harness.calls("openasset"), [["/Game/BP_Hero"]]);
    await Harness.Page.locator(".msg.assistant .code-block .copy").click();
    assert.deepEqual(await Harness.calls("setclipboard"), [["Jump();"]]);
    // Enter on a focused link opens it and other keys do not; a click on a label's inner text opens its link; a link
    // inside a link opens itself, then the link around it.
    await renderReply(Harness, ["Keys: [the **guide**](https://docs.example.com/keys) and [![/Game/BP_Inner](/Game/BP_Inner)](https://docs.example.com/outer)\n"]);
    const Reply = Harness.Page.locator(".msg.assistant").last();
    await Reply.locator('a.web-link[title="https://docs.example.com/keys"]').press("Space");
    await Reply.locator('a.web-link[title="https://docs.example.com/keys"]').press("Enter");
    await Reply.locator('a.web-link[title="https://docs.example.com/keys"] strong').click();
    await Reply.locator("a.web-link a.asset-link").click();
    assert.deepEqual((await Harness.calls("openinbrowser")).slice(2), [["https://docs.example.com/keys"], ["https://docs.example.com/keys"], ["https://docs.example.com/outer"]]);
    assert.deepEqual((await Harness.calls("openasset")).slice(1), [["/Game/BP_Inner"]]);
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

// Texts streamed a few characters at a time end up exactly as the whole text rendered at once.
const StreamedTexts = [
  { Text: "Intro with **bold\ntext** across lines.\n\n- one\n- two\n  continued\n\n| a | b |\n|---|---|\n| 1 | 2 |\n| 3 | 4 |\n\nDone.", Why: "paragraphs, lists and a table" },
  { Text: "Before\n\n```js\nlet A = 1;\n\n\nlet B = 2;\n```\n\nAfter the fence.", Why: "a fence holding blank lines stays one block" },
  { Text: "[ref]: https://docs.example.com/ref\n\nUse [the ref][ref] here.\n\nAnd [again][ref].", Why: "a reference defined earlier serves later blocks" },
  { Text: "Windows\r\nline ends\r\n\r\nsecond paragraph\r\n", Why: "a CR LF split across two deltas is one line end" },
  { Text: "1. first\n\n   still first\n\n2. second\n\n> quote\nlazy line\n\n# End", Why: "loose lists, lazy quotes and a heading last" }
];

// Each child node of a reply's first paragraph: an element's name, or a text node's text.
const ParagraphNodes = (Harness) => Harness.Page.evaluate(() => {
  const All = document.querySelectorAll(".messages:not(.hidden) .msg.assistant");
  return Array.from(All[All.length - 1].querySelector("p").childNodes, (Node) => Node.nodeType === Node.TEXT_NODE ? Node.data : Node.nodeName);
});

test("text next to text the page leaves as text (a link or image it does not make) is one text node, and elements split it", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    const Cases = [
      { Text: "a [js](javascript:x) b [rel](../x) c ![i](../x.png) d", Nodes: ["a [js](javascript:x) b rel c i d"], Why: "link and image targets the page refuses" },
      { Text: "x\u202Ey [r](../r)\u2066z", Nodes: ["x", "SPAN", "y r", "SPAN", "z"], Why: "around direction marks" },
      { Text: "**b**c[r](../r)d `e`f https://a.example/g h", Nodes: ["STRONG", "crd ", "CODE", "f ", "A", " h"], Why: "after elements and links" },
      { Text: "[*e* r](../r) [s](https://s.example)t", Nodes: ["EM", " r ", "A", "t"], Why: "after an element inside a refused link" }
    ];
    for (const Case of Cases) {
      await renderReply(Harness, [Case.Text]);
      assert.deepEqual(await ParagraphNodes(Harness), Case.Nodes, Case.Why);
    }
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("a reply streamed in small pieces renders the same as the whole text at once", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    for (const Case of StreamedTexts) {
      const Whole = await renderReply(Harness, [Case.Text]);
      for (const Size of [1, 3, 7]) {
        const Pieces = [];
        for (let At = 0; At < Case.Text.length; At += Size) { Pieces.push(Case.Text.slice(At, At + Size)); }
        assert.equal(await renderReply(Harness, Pieces), Whole, Case.Why + ", in pieces of " + Size);
      }
    }
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("the plan card renders its plan as Markdown with a styled code block", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    await Harness.callback("onAgentEvent", "plan_ready", { type: "plan_ready", title: "Jump plan", description: "Make the hero jump", file_path: "/tmp/plan.md",
      plan: "## Steps\n\n1. Add the **Jump** input\n2. Wire it:\n\n```cpp\nCharacter->Jump();\n```\n", todos: [] });
    const Card = Harness.Page.locator(".plan-card");
    assert.equal(await Card.locator("h2").textContent(), "Steps");
    assert.equal(await Card.locator("ol li strong").textContent(), "Jump");
    const Code = Card.locator(".code-block pre code");
    assert.equal(await Code.textContent(), "Character->Jump();");
    const Style = await Code.evaluate((Node) => { const S = getComputedStyle(Node); const P = getComputedStyle(Node.closest(".code-block")); return { Font: S.fontFamily, Space: S.whiteSpace, Border: P.borderTopStyle, Background: P.backgroundColor }; });
    assert.match(Style.Font, /monospace|Menlo|Consolas/);
    assert.equal(Style.Space, "pre");
    assert.equal(Style.Border, "solid");
    assert.notEqual(Style.Background, "rgba(0, 0, 0, 0)");
    await Card.locator(".code-block .copy").click();
    assert.deepEqual(await Harness.calls("setclipboard"), [["Character->Jump();"]]);
    await Harness.screenshot("plan-card");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("the page carries markdown-it exactly as the payload refresh inlines it from the pinned package", () => {
  const Lock = JSON.parse(readFileSync(new URL("./package-lock.json", import.meta.url), "utf8"));
  assert.equal(Lock.packages[""].dependencies["markdown-it"], pinnedVersion(), "pinned to one exact version");
  const Page = readFileSync(PagePath, "utf8");
  assert.equal(inlineInto(Page, libraryText()), Page, "run scripts/refresh-payloads.sh after changing the pinned version");
  assert.ok(Page.includes("/*! markdown-it " + pinnedVersion() + " (MIT"), "the page names the library, its version and licence");
});

// The library's build run apart from the page: its markdownit factory, and the class fields that a constructor set
// through the helper (the package's build, watched) over a name its object already had.
function loadLibrary(Build) {
  const Watched = { Fields: 0, DefinedOverExisting: [] };
  const Context = vm.createContext({
    watchedField(Target, Name, Value) {
      ++Watched.Fields;
      if (Name in Target) { Watched.DefinedOverExisting.push(Name); }
      return Reflect.defineProperty(Target, Name, { value: Value, enumerable: true, configurable: true, writable: true }), Target;
    }
  });
  vm.runInContext(Build, Context);
  return { markdownit: Context.markdownit, Watched };
}

test("the page's markdown-it, its class fields assigned, parses and renders as the package's build does", () => {
  const Build = packageBuild();
  const Package = loadLibrary(Build.replaceAll(classFieldHelper(Build) + "(this,`", "watchedField(this,`"));
  const Page = loadLibrary(libraryText());
  const Texts = [...MarkdownCases, ...LinkCases].map((Case) => Case.Text).concat([
    "[ref]: https://r.example \"T\"\n\nSee [ref], [x][ref], <a@b.example>, https://bare.example and &copy; &#x41; \\* ~~s~~ **b _i_**\n",
    "Head\n===\n\n    indented\n\n1) one\n2) two\n\n* [ ] loose\n\n  para\n\n> > deep\n> quote\n\n<div>\nraw\n</div>\n\n\"quotes\" -- (c) ...\n",
    "| a | b |\n|---|:-:|\n| `x|y` | ![i](j.png \"t\") |\n\n```js\nlet A = 1;\n```\n\n***\n\nline  \nbreak\\\nend"]);
  for (const Options of [{ html: false, linkify: false, typographer: false }, { html: true, linkify: true, typographer: true }]) {
    const [Expected, Actual] = [Package, Page].map((Library) => Library.markdownit(Options));
    for (const Text of Texts) {
      const [EnvExpected, EnvActual] = [{}, {}];
      assert.equal(JSON.stringify(Actual.parse(Text, EnvActual)) + JSON.stringify(EnvActual),
        JSON.stringify(Expected.parse(Text, EnvExpected)) + JSON.stringify(EnvExpected), "the same tokens for " + JSON.stringify(Text));
      assert.equal(Actual.render(Text), Expected.render(Text));
    }
    const Links = "at https://m.example/p and mail@w.example";
    assert.equal(JSON.stringify(Actual.linkify.match(Links)), JSON.stringify(Expected.linkify.match(Links)));
    assert.equal(Expected.linkify.match(Links).length, 2);
  }
  assert.ok(Package.Watched.Fields > 1000, "the package's class fields were watched");
  assert.deepEqual(Package.Watched.DefinedOverExisting, [], "no class field is set over a name its object already has");
});

test("streaming draws at most once per frame and builds finished blocks once, redrawing only the open last block", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    await Harness.callback("onAgentStarted");
    const Before = await Harness.Page.evaluate(() => {
      window.onAgentEvent("text_start", { type: "text_start" });
      for (let Index = 0; Index < 200; ++Index) { window.onAgentEvent("text_delta", { type: "text_delta", text: "Block " + Index + " text.\n\n" }); }
      return document.querySelector(".messages:not(.hidden) .msg.assistant").childNodes.length;
    });
    assert.equal(Before, 0, "deltas within one task wait for the next frame");
    // A frame draws as much as its time allows; a burst may take more than one.
    const Drawn = () => Harness.Page.evaluate(() => document.querySelectorAll(".messages:not(.hidden) .msg.assistant p").length);
    for (let Frames = 0; Frames < 100 && await Drawn() < 200; ++Frames) { await Harness.settle(); }
    const Reply = Harness.Page.locator(".msg.assistant");
    assert.equal(await Reply.locator("p").count(), 200);
    await Harness.Page.evaluate(() => {
      const Blocks = document.querySelectorAll(".messages:not(.hidden) .msg.assistant p");
      window.__firstBlock = Blocks[0];
      window.__lastFinished = Blocks[198];
      window.onAgentEvent("text_delta", { type: "text_delta", text: "An open para" });
    });
    // A draw follows a rendered frame, and a slow one is followed by a pause: wait for the text, not for one frame.
    const OpenText = () => Harness.Page.evaluate(() => document.querySelectorAll(".messages:not(.hidden) .msg.assistant p")[200]?.textContent);
    for (let Frames = 0; Frames < 100 && await OpenText() !== "An open para"; ++Frames) { await Harness.settle(); }
    await Harness.Page.evaluate(() => { window.__openBlock = document.querySelectorAll(".messages:not(.hidden) .msg.assistant p")[200]; window.onAgentEvent("text_delta", { type: "text_delta", text: "graph goes on" }); });
    for (let Frames = 0; Frames < 100 && await OpenText() !== "An open paragraph goes on"; ++Frames) { await Harness.settle(); }
    const Kept = await Harness.Page.evaluate(() => {
      const Blocks = document.querySelectorAll(".messages:not(.hidden) .msg.assistant p");
      return { First: Blocks[0] === window.__firstBlock, Last: Blocks[198] === window.__lastFinished, Open: Blocks[200] === window.__openBlock, Text: Blocks[200].textContent };
    });
    assert.ok(Kept.First && Kept.Last, "finished blocks are the same nodes, not rebuilt");
    assert.ok(Kept.Open, "the open paragraph is drawn again inside its own element");
    assert.equal(Kept.Text, "An open paragraph goes on");
    await Harness.callback("onAgentEvent", "text_end", { type: "text_end" });
    assert.equal(await Reply.locator("p").count(), 201);
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("a withdrawn reply leaves the view, drawn or still waiting for its frame, and the retried reply stands alone", async () => {
  const Cases = [
    { bDrawn: true, Why: "the failed attempt's text was already drawn" },
    { bDrawn: false, Why: "the failed attempt's text still waited for its frame" }];
  for (const Case of Cases) {
    const Harness = await openPage(Browser, Replies);
    try {
      await Harness.signIn();
      await Harness.callback("onAgentStarted");
      await Harness.callback("onAgentEvent", "text_start", { type: "text_start" });
      await Harness.Page.evaluate(() => { window.onAgentEvent("text_delta", { type: "text_delta", text: "The first attempt, cut in its mid" }); });
      if (Case.bDrawn) { await Harness.settle(); }
      await Harness.Page.evaluate(() => {
        window.onAgentEvent("text_withdraw", { type: "text_withdraw" });
        window.onAgentEvent("text_start", { type: "text_start" });
        window.onAgentEvent("text_delta", { type: "text_delta", text: "The **second** attempt." });
        window.onAgentEvent("text_end", { type: "text_end" });
        window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
        window.onAgentStopped(false);
      });
      await Harness.settle();
      const Shown = await Harness.Page.evaluate(() => Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant"), (Reply) => Reply.innerHTML));
      assert.deepEqual(Shown, ["<p>The <strong>second</strong> attempt.</p>"], Case.Why);
      assert.deepEqual(Harness.Faults, [], Case.Why);
    } finally {
      await Harness.close();
    }
  }
});

test("a table cell with a long unbroken token wraps as a paragraph does instead of widening its column", async () => {
  const Harness = await openPage(Browser, Replies, { Viewport: { width: 480, height: 720 } });
  try {
    await Harness.signIn();
    await renderReply(Harness, ["| Path | Kind |\n|--|--|\n| " + "A".repeat(600) + " | Blueprint |\n| short | Material |\n"]);
    const Sizes = await Harness.Page.evaluate(() => {
      const Wrap = Array.from(document.querySelectorAll(".messages:not(.hidden) .table-wrap")).pop();
      const Cells = Wrap.querySelectorAll("tbody td");
      return { Overflow: Wrap.scrollWidth - Wrap.clientWidth, Width: Wrap.clientWidth, LongHeight: Cells[0].getBoundingClientRect().height,
        ShortHeight: Cells[2].getBoundingClientRect().height, KindWidth: Cells[1].getBoundingClientRect().width };
    });
    assert.equal(Sizes.Overflow, 0, "the table fits the reply's width");
    assert.ok(Sizes.LongHeight > 3 * Sizes.ShortHeight, "the long token wraps over several lines");
    assert.ok(Sizes.KindWidth >= 40, "the other column keeps room for its words");
    await Harness.screenshot("table-long-token");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("a table of short words keeps its columns as narrow as their words at the dock's width", async () => {
  const Harness = await openPage(Browser, Replies, { Viewport: { width: 480, height: 720 } });
  try {
    await Harness.signIn();
    const Row = (Word) => "| " + Array.from({ length: 10 }, (_, Column) => Word + Column).join(" | ") + " |\n";
    await renderReply(Harness, [Row("h") + "|" + "--|".repeat(10) + "\n" + Row("a") + Row("b")]);
    const Sizes = await Harness.Page.evaluate(() => {
      const Wrap = Array.from(document.querySelectorAll(".messages:not(.hidden) .table-wrap")).pop();
      return { Overflow: Wrap.scrollWidth - Wrap.clientWidth, Width: Wrap.clientWidth };
    });
    assert.equal(Sizes.Overflow, 0, "ten columns of two-letter words fit " + Sizes.Width + " px without scrolling sideways");
    await Harness.screenshot("table-short-words");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("list numbers of five digits stay whole inside the parts of a long reply", async () => {
  for (const Width of [480, 1280]) {
    const Harness = await openPage(Browser, Replies, { Viewport: { width: Width, height: 720 } });
    try {
      await Harness.signIn();
      const Paragraphs = Array.from({ length: 30 }, (_, Index) => "Paragraph " + Index + ".\n\n").join("");
      const List = Array.from({ length: 60 }, (_, Index) => (12400 + Index) + ". item\n").join("");
      // A long list counted from 1 reaches five digits too, and a short one may start there.
      const Counted = Array.from({ length: 10020 }, (_, Index) => (Index + 1) + ". n\n").join("");
      await renderReply(Harness, [Paragraphs + List + "\nThen:\n\n" + Counted + "\nAnd:\n\n99990. a\n99991. b\n"]);
      // A marker is drawn left of its item; neither the part holding the item nor the view paints outside itself.
      // Each list's first and last items are brought into view in turn (parts far from the view are not laid out).
      const Cut = [];
      const Lists = await Harness.Page.evaluate(() => document.querySelectorAll(".messages:not(.hidden) .msg.assistant ol").length);
      for (let List = 0; List < Lists; ++List) {
        for (const bLast of [false, true]) {
          Cut.push(...await Harness.Page.evaluate(([ListIndex, bLastItem]) => {
            const Ol = document.querySelectorAll(".messages:not(.hidden) .msg.assistant ol")[ListIndex];
            const Items = Array.from(Ol.querySelectorAll("li"));
            (bLastItem ? Items[Items.length - 1] : Items[0]).scrollIntoView({ block: "center" });
            const View = Ol.closest(".messages").getBoundingClientRect();
            const Context = document.createElement("canvas").getContext("2d");
            const Cuts = [];
            Items.forEach((Item, Index) => {
              const Box = Item.getBoundingClientRect();
              if (Box.bottom <= View.top || Box.top >= View.bottom) { return; }
              const Style = getComputedStyle(Item);
              Context.font = Style.fontSize + " " + Style.fontFamily;
              const Number = Ol.start + Index;
              const MarkerWidth = Context.measureText(Number + ". ").width;
              const Room = Box.left - Math.max(Item.closest(".md-part, .messages").getBoundingClientRect().left, View.left);
              if (Room < MarkerWidth) { Cuts.push(Number + ": " + Room.toFixed(1) + " < " + MarkerWidth.toFixed(1)); }
            });
            return Cuts;
          }, [List, bLast]));
        }
      }
      assert.deepEqual(Cut, [], "at " + Width + " px every marker has room in its part");
      await Harness.Page.evaluate(() => Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant ol li")).pop().scrollIntoView());
      await Harness.settle();
      await Harness.screenshot("list-five-digit-numbers");
      assert.deepEqual(Harness.Faults, []);
    } finally {
      await Harness.close();
    }
  }
});
