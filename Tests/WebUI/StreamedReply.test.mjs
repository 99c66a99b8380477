// A reply streamed in many deltas, taken in by many frames, ends up as exactly the DOM of the same reply delivered at
// once, for every kind of block the page draws part by part and for the ones it draws whole. The test runs the page's
// frames (see installFrameDriver in PageHarness.mjs): a frame comes when the test runs it, and the page's clock stands
// still within it, so what each frame draws is the same on every machine.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openPage, streamIntoSlowPage, textPieces } from "./PageHarness.mjs";

let Browser;
before(async () => { Browser = await launchBrowser(); });
after(async () => { await Browser.close(); });

const Replies = { loadtabstate: "", getqueuejson: "[]" };

const Code = (Count, Line) => Array.from({ length: Count }, (_, Index) => Line(Index)).join("\n");

const Cases = [
  { Why: "paragraphs with emphasis, links and code spans across their lines",
    Text: "A first paragraph with **bold\nacross lines**, *em*, `code\nspan` and [a link\nlabel](https://docs.example.com/x).\n" +
      "Trailing spaces make a break  \nand a backslash too\\\nthen /Game/BP_Hero and https://a.example/b.\n\nA second one\nwith a stray * and _ and a [bracket.\n" },
  { Why: "long paragraphs laid out in parts, with emphasis and code spans across the places a part could end",
    Text: Code(90, (Index) => "Line " + Index + " of a long paragraph with **bold " + (Index % 7 === 3 ? "\nacross** a line" : "words**") + ", `code`, [a link](https://x.example/" + Index + ")" + (Index % 11 === 5 ? "  " : "")) +
      "\n\n" + Code(80, (Index) => "A stray * opener " + Index + " and BP_Hero_" + Index + " then more plain words to make the line long") + " and its *close*\n\n" +
      Code(120, (Index) => "Plain line " + Index + " of words that leave nothing open wherever a part may end") + "\n" },
  { Why: "a long paragraph turned into a heading by its underline, and one ended by a table",
    Text: Code(60, (Index) => "Heading text line " + Index + " with plain words to fill the line up") + "\n===\n\n" +
      Code(60, (Index) => "Paragraph line " + Index + " with plain words to fill the line up") + "\nName | Cost\n--- | ---\nJump | 2\n" },
  { Why: "a long reply of short paragraphs, laid out in parts of blocks and groups of parts",
    Text: Code(460, (Index) => "Paragraph " + Index + " with *some* words.\n") .split("\n").join("\n\n") },
  { Why: "a tight list, then loose by a blank line between later items, with nested lists and ordered lists, one long enough for groups of parts",
    Text: Code(130, (Index) => "- item " + Index + " with **bold** text\n  - nested " + Index) + "\n\n- now loose\n- last\n\n7. seven\n8. eight\n   still eight\n9) other marker\n\n" +
      Code(430, (Index) => (3 + Index) + ". n" + Index) + "\n" },
  { Why: "list items holding paragraphs, fences, lazy lines and a reference defined inside an item",
    Text: "* one\n\n  more of one\n* two\n  ```js\n  let A = 1;\n\n  let B = 2;\n  ```\n* three\nlazy line\n* [ref]: https://docs.example.com/ref\n* use [the ref][ref]\n+ plus list\n\nAfter.\n" },
  { Why: "code fences longer than a part, with blank lines at part boundaries, tildes and an indented opener",
    Text: "```cpp\n" + Code(120, (Index) => Index % 50 === 49 ? "" : "    line(" + Index + "); // \u202Eright") + "\n```\n\n~~~~\n" +
      Code(60, (Index) => "tilde " + Index) + "\n```\nstill code\n~~~~~\n\n  ```\n  indented\n   deeper\n  ```\n" },
  { Why: "a fence left open at the end of the reply", Text: "Text.\n\n```\n" + Code(70, (Index) => "open " + Index) + "\n\n" },
  { Why: "a table with alignment and a table interrupting a paragraph",
    Text: "| Pin | Type |\n|:--|--:|\n" + Code(40, (Index) => "| p" + Index + " | `exec` |") + "\n\nIntro line\nName | Cost\n--- | ---\nJump | 2\n" },
  { Why: "block quotes with lazy lines and nested lists", Text: "> quoted **text**\nlazy continuation\n> - a\n> - b\n>\n> > inner\n\nafter\n" },
  { Why: "a long table with rows missing and adding cells, escaped pipes, and one ended by a list line",
    Text: "| Pin | Type | Note |\n|:--|:-:|--:|\n" + Code(130, (Index) => Index % 9 === 4 ? "| only " + Index : "| p" + Index + " | `a \\| b` | **n** " + Index + " | extra |") +
      "\n- a list ends it\n\nA | B\n-- | --\n\n| Head |\n|---|\n| one row\n" },
  { Why: "a long block quote of many blocks: paragraphs with lazy lines, a fence, a list, a heading, a reference used after it",
    Text: Code(40, (Index) => "> Paragraph " + Index + " in the quote\n" + (Index % 4 === 1 ? "lazy line " + Index + "\n" : "") + ">\n" +
      (Index % 10 === 3 ? "> ```js\n> let A = " + Index + ";\n>\n> ```\n> - item\n> - item two\n> # Heading " + Index + "\n>\n" : "")) +
      "> [q]: https://docs.example.com/q\n>\n> use [q] and *open\n> still* open\n\nAfter [q].\n\n> a quote\n- ended by a list\n" },
  { Why: "ATX and setext headings, including a paragraph turned into a heading by its underline",
    Text: "# One\n## Two ##\nA paragraph\nof two lines\n===\n\nAnother\n---\n- then a list\n---\n" },
  { Why: "mixed Markdown with an indented code block and rules",
    Text: "## Step\n\nOpen `/Game/BP_Hero`.\n\n    indented code\n    more\n\n---\n\n1. a\n2. b\n\n> note\n\n```\nx\n```\n" + "Last words" }
];

// Splits Text into pieces of 1 to 40 characters, the same for a given seed.
const pieces = (Text, Seed) => textPieces(Text, Seed, 1, 40);

// Runs one reply in the given deltas, PerFrame of them taken in by each frame, then the frames after its end while the
// page asks for them (it does while it has text to draw); returns how many frames drew the reply after its end.
async function streamReply(Harness, Deltas, PerFrame = 1) {
  await Harness.callback("onAgentStarted");
  const Frames = await Harness.Page.evaluate(async ([List, Each]) => {
    const Driver = window.__frames;
    window.onAgentEvent("text_start", { type: "text_start" });
    for (const [Index, Text] of List.entries()) {
      window.onAgentEvent("text_delta", { type: "text_delta", text: Text });
      if ((Index + 1) % Each === 0) {
        Driver.run();
        await Driver.task();
      }
    }
    window.onAgentEvent("text_end", { type: "text_end" });
    window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
    window.onAgentStopped(false);
    let Count = 0;
    for (; Driver.due() && Count < 100; ++Count) {
      Driver.run();
      await Driver.task();
      await Driver.rendered();
    }
    return Count;
  }, [Deltas, PerFrame]);
  assert.ok(Frames < 100, "the reply is drawn within 100 frames after its end");
  await Harness.settle();
  return Frames;
}

// Brings each part of the replies that the page left unbuilt (a burst it drew past unseen) into view, as the user
// reading up to it does, until every block is built.
async function scrollThroughUnbuilt(Harness) {
  for (let Round = 0; Round < 1000; ++Round) {
    const bLeft = await Harness.Page.evaluate(() => {
      const Part = document.querySelector(".messages:not(.hidden) .md-unbuilt-part");
      if (Part) { Part.scrollIntoView({ block: "center" }); }
      return !!Part;
    });
    if (!bLeft) { return; }
    await Harness.settle();
  }
  assert.fail("parts brought into view are built");
}

// Centres the Index-th element matching Query in the view. One in a part not rendered or not built yet is reached
// through that part, outermost first: the browser places a part it skips at its size when last laid out, which
// leaves the elements inside it elsewhere until it is laid out again.
async function bringIntoView(Harness, Query, Index) {
  for (let Tries = 0; Tries < 10; ++Tries) {
    const bReached = await Harness.Page.evaluate(([Selector, At]) => {
      const Node = document.querySelectorAll(Selector)[At];
      const Parts = [];
      for (let Part = Node.parentNode.closest(".md-part"); Part; Part = Part.parentNode.closest(".md-part")) { Parts.unshift(Part); }
      const Target = Parts.find((Part) => Part.classList.contains("md-unbuilt-part") || !Part.firstElementChild.checkVisibility({ contentVisibilityAuto: true })) || Node;
      Target.scrollIntoView({ block: "center" });
      return Target === Node;
    }, [Query, Index]);
    await Harness.settle();
    if (bReached) { return; }
  }
  assert.fail("the part holding " + Query + " " + Index + " is laid out and built once in view");
}

// A turn of the wheel up over the view, as the user scrolls away from the newest output: the view stops following it,
// so the page's own scrolls to a part below are kept while the screenshots resize the page.
async function leaveBottom(Harness) {
  const Box = await Harness.Page.locator(".messages:visible").boundingBox();
  await Harness.Page.mouse.move(Box.x + Box.width / 2, Box.y + Box.height / 2);
  await Harness.Page.mouse.wheel(0, -400);
  await Harness.settle();
  await Harness.settle();
  assert.ok(await Harness.visible("#jumpLatest"), "scrolled up by the user, the view offers jump to latest");
}

test("a reply streamed in many deltas renders exactly the DOM of the same reply delivered at once, for each kind of block", async () => {
  const Harness = await openPage(Browser, Replies, { bFrames: true });
  try {
    await Harness.signIn();
    for (const Case of Cases) {
      await streamReply(Harness, [Case.Text]);
      await scrollThroughUnbuilt(Harness);
      // Each reply in at most about 100 frames: a frame takes one delta, or several in a long reply.
      for (const Seed of [1, 7]) {
        const Deltas = pieces(Case.Text, Seed);
        await streamReply(Harness, Deltas, Math.ceil(Deltas.length / 100));
        const Compared = await Harness.Page.evaluate(() => {
          const All = document.querySelectorAll(".messages:not(.hidden) .msg.assistant");
          const Whole = All[All.length - 2];
          const Streamed = All[All.length - 1];
          return { bEqual: Whole.isEqualNode(Streamed), Whole: Whole.innerHTML, Streamed: Streamed.innerHTML };
        });
        assert.equal(Compared.Streamed, Compared.Whole, Case.Why + ", seed " + Seed);
        assert.ok(Compared.bEqual, Case.Why + ", seed " + Seed + ": the same nodes, text split alike");
      }
    }
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("a long streamed reply with parts of paragraphs, lists and code reads as one text", async () => {
  const Harness = await openPage(Browser, Replies, { bFrames: true });
  try {
    await Harness.signIn();
    const Text = "Intro paragraph.\n\n" + Code(130, (Index) => "- item " + Index + " with `code`") + "\n\n" +
      Code(70, (Index) => "Long paragraph line " + Index + " with **bold** words and more words to fill it") + "\n\n```cpp\n" +
      Code(60, (Index) => "Line" + Index + "();") + "\n```\n\n" + Code(60, (Index) => "Closing line " + Index + " of plain words to fill the line up") + "\n";
    await streamReply(Harness, pieces(Text, 3).reduce((List, Piece, Index) => { if (Index % 8 === 0) { List.push(""); } List[List.length - 1] += Piece; return List; }, []));
    const Shown = await Harness.Page.evaluate(() => {
      const Reply = Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop();
      // The browser leaves a part it skips where it was last laid out, and which it skips follows what it last
      // painted: every part is laid out for the measure, so the order read does not depend on the paint's timing.
      const Whole = document.createElement("style");
      Whole.textContent = ".md-part, .para-part, .code-part { content-visibility: visible !important; }";
      document.head.append(Whole);
      const Items = Array.from(Reply.querySelectorAll("li"), (Item) => Item.getBoundingClientRect());
      Whole.remove();
      const Parts = Array.from(Reply.querySelectorAll(".para-part, .code-part"), (Part) => Part.getBoundingClientRect().height);
      return { Items: Items.length, Ordered: Items.every((Box, Index) => Index === 0 || Box.top > Items[Index - 1].top), Parts: Parts.length,
        Flat: Parts.filter((Height) => Height < 10).length, Code: Reply.querySelector("pre code").textContent.split("\n").length };
    });
    assert.equal(Shown.Items, 130);
    assert.ok(Shown.Ordered, "the items stand one below the other across their parts");
    assert.ok(Shown.Parts >= 3, "the long paragraphs and the code are laid out in parts");
    assert.equal(Shown.Flat, 0, "no part is empty");
    assert.equal(Shown.Code, 60, "the code's parts hold its 60 lines with no line end lost or added");
    await leaveBottom(Harness);
    await Harness.Page.locator(".msg.assistant li").nth(105).scrollIntoViewIfNeeded();
    await Harness.screenshot("streamed-long-list");
    await Harness.Page.locator(".msg.assistant .para-part").nth(1).scrollIntoViewIfNeeded();
    await Harness.screenshot("streamed-long-paragraph");
    await Harness.Page.locator(".msg.assistant .code-part").first().scrollIntoViewIfNeeded();
    await Harness.screenshot("streamed-long-code");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

// Waits, frame by frame, until the newest reply holds the given number of elements matching each selector (the page's
// policy forbids the evaluated strings a polling wait would use).
async function drawnReply(Harness, Counts) {
  for (let Frames = 0; ; ++Frames) {
    const bDrawn = await Harness.Page.evaluate((Wanted) => {
      const Reply = Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop();
      return !!Reply && Object.entries(Wanted).every(([Selector, Count]) => Reply.querySelectorAll(Selector).length === Count);
    }, Counts);
    if (bDrawn) { return; }
    assert.ok(Frames < 3000, "the reply is drawn within 3,000 frames");
    await Harness.settle();
  }
}

test("a long reply's parts and groups of parts keep the list numbers, item markers and wide code lines, and parts far above the view are not rendered", async () => {
  const Harness = await openPage(Browser, Replies, { bFrames: true, Viewport: { width: 480, height: 600 } });
  try {
    await Harness.signIn();
    const Text = Code(500, (Index) => (7 + Index) + ". step " + Index) + "\n\n" + Code(500, (Index) => "- item " + Index) + "\n\n```\n" +
      Code(120, (Index) => Index === 100 ? "wide(\"" + "x".repeat(400) + "\");" : "line(" + Index + ");") + "\n```\n";
    const Cdp = await Harness.Page.context().newCDPSession(Harness.Page);
    for (const [Why, Deltas] of [["delivered at once", [Text]], ["streamed", pieces(Text, 5).reduce((List, Piece, Index) => { if (Index % 4 === 0) { List.push(""); } List[List.length - 1] += Piece; return List; }, [])]]) {
      await streamReply(Harness, Deltas);
      await drawnReply(Harness, { "ol li": 500, "ul li": 500, ".code-part": 2 });
      await Harness.settle();
      const Shown = await Harness.Page.evaluate(() => {
        const View = document.querySelector(".messages:not(.hidden)");
        const Reply = Array.from(View.querySelectorAll(".msg.assistant")).pop();
        const Parts = Array.from(Reply.querySelectorAll("ol .md-part, ul .md-part")).filter((Part) => Part.firstElementChild.tagName === "LI");
        const Groups = Reply.querySelectorAll("ol > .md-part > .md-part:first-child, ul > .md-part > .md-part:first-child").length;
        const FirstPart = Parts[0].firstElementChild;
        const Gap = View.scrollHeight - View.clientHeight - View.scrollTop;
        const bFirstPartSkipped = !FirstPart.checkVisibility({ contentVisibilityAuto: true });
        const Wide = Array.from(Reply.querySelectorAll(".code-part")).find((Part) => Part.textContent.includes("wide("));
        const Pre = Wide.closest("pre");
        return { Gap, Parts: Parts.length, Groups, bFirstPartSkipped,
          Reach: Parts.map((Part) => Part.firstElementChild.getBoundingClientRect().left - Part.getBoundingClientRect().left),
          WideBox: Wide.clientWidth, WideContent: Wide.scrollWidth, PreBox: Pre.clientWidth, PreScroll: Pre.scrollWidth };
      });
      assert.ok(Shown.Gap <= 1, Why + ": the view follows the reply to its end, not " + Shown.Gap + " pixels above it");
      assert.equal(Shown.Parts, 48, Why + ": each list of 500 items holds 20 items, then twenty parts of 20, then a group of four such parts");
      assert.equal(Shown.Groups, 2, Why + ": one group of parts in each list");
      assert.ok(Shown.bFirstPartSkipped, Why + ": the first part of the numbered list, far above the view, is not rendered");
      assert.ok(Shown.Reach.every((Reach) => Reach >= 22), Why + ": every part holds its items' markers, reaching over the list's indent: " + Shown.Reach.join(", "));
      assert.ok(Shown.WideBox > Shown.PreBox, Why + ": the code part with the wide line is wider than the view");
      assert.ok(Shown.WideContent <= Shown.WideBox, Why + ": nothing of the wide line lies outside its part (" + Shown.WideContent + " > " + Shown.WideBox + ")");
      assert.ok(Shown.PreScroll >= Shown.WideBox, Why + ": the code block scrolls as wide as the wide line");
      // The numbers the browser shows at the ends of the parts, read as a screen reader gets them once the item is in view.
      await leaveBottom(Harness);
      await Harness.Page.evaluate(() => {
        for (const List of document.querySelectorAll("ol.probed")) { List.classList.remove("probed"); }
        Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop().querySelector("ol").classList.add("probed");
      });
      const Selector = "ol.probed li";
      const Numbers = [];
      for (const Item of [0, 19, 20, 21, 419, 420, 421, 439, 440, 499]) {
        await bringIntoView(Harness, Selector, Item);
        const { root: Root } = await Cdp.send("DOM.getDocument", { depth: 0 });
        const { nodeIds: Ids } = await Cdp.send("DOM.querySelectorAll", { nodeId: Root.nodeId, selector: Selector });
        const { nodes: Nodes } = await Cdp.send("Accessibility.getPartialAXTree", { nodeId: Ids[Item], fetchRelatives: true });
        const Own = Nodes.find((Node) => Node.role && Node.role.value === "listitem" && Node.backendDOMNodeId !== undefined &&
          Nodes.some((Child) => Child.parentId === Node.nodeId && Child.role && Child.role.value === "ListMarker"));
        const Marker = Own && Nodes.find((Child) => Child.parentId === Own.nodeId && Child.role.value === "ListMarker");
        Numbers.push(Marker ? Marker.name.value : "none");
      }
      assert.deepEqual(Numbers, ["7. ", "26. ", "27. ", "28. ", "426. ", "427. ", "428. ", "446. ", "447. ", "506. "], Why + ": the numbered list counts on across its parts and groups");
      await Harness.Page.click("#jumpLatest");
      await Harness.settle();
    }
    await leaveBottom(Harness);
    await Harness.Page.evaluate(() => { for (const List of document.querySelectorAll("ol.probed")) { List.classList.remove("probed"); } Array.from(document.querySelectorAll(".messages:not(.hidden) ol")).pop().classList.add("probed"); });
    await bringIntoView(Harness, "ol.probed li", 417);
    await Harness.Page.evaluate(() => document.querySelectorAll("ol.probed li")[417].scrollIntoView());
    await Harness.screenshot("streamed-numbered-list-parts");
    await Harness.Page.evaluate(() => { const Pre = Array.from(document.querySelectorAll(".messages:not(.hidden) pre")).pop(); Pre.scrollLeft = Pre.scrollWidth; });
    await Harness.Page.locator(".msg.assistant .code-part").last().scrollIntoViewIfNeeded();
    await Harness.screenshot("streamed-wide-code-part");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

test("the view ends at the bottom of a long reply whatever size its last part takes when the browser lays it out", async () => {
  const Harness = await openPage(Browser, Replies, { bFrames: true, Viewport: { width: 480, height: 600 } });
  try {
    await Harness.signIn();
    const Item = (Index) => "- item " + Index + " with `code` and some words" + (Index % 3 ? "" : " that wrap the line in the dock, and then some more words");
    for (const [Why, Count] of [["a last part full", 2000], ["a last part of half its items", 1950], ["a last part of one item", 1901]]) {
      await streamReply(Harness, [Code(Count, Item) + "\n"]);
      await drawnReply(Harness, { "li": Count });
      await Harness.settle();
      const Gap = await Harness.Page.evaluate(() => { const View = document.querySelector(".messages:not(.hidden)"); return View.scrollHeight - View.clientHeight - View.scrollTop; });
      assert.ok(Gap <= 1, Why + ": the view is at the bottom, not " + Gap + " pixels above it");
      assert.ok(!(await Harness.visible("#jumpLatest")), Why + ": jump to latest is not offered");
    }
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

// A reply that arrives faster than a view a frame (here all at once) is not built where the view passes it unseen:
// the blocks there wait as empty stand-ins, and are built once the user's view comes near them or a copy selects them.
test("a burst of text is built where the view shows it, and what the view passed unseen is built when scrolled to or copied", async () => {
  const Harness = await openPage(Browser, Replies, { bFrames: true });
  try {
    await Harness.signIn();
    const Text = Code(400, (Index) => "Paragraph " + Index + " with *some* words and a [link](https://x.example/" + Index + ").\n") + "\n" +
      Code(1500, (Index) => (1 + Index) + ". step " + Index + " with `code`") + "\n\nThe last words.\n";
    // The page's clock stands still within a frame, so no draw is cut short by its budget: what the burst's frames
    // leave unbuilt is what the page chose not to build, the same on every machine.
    const Frames = await streamReply(Harness, [Text]);
    assert.ok(Frames <= 4, "the burst is drawn in a few frames, not a view's worth a frame (" + Frames + " frames)");
    assert.equal(await Harness.Page.evaluate(() => Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant p")).pop().textContent),
      "The last words.");
    // The stand-ins whose parts lie in the view (a part inside a group of parts the browser skips lies far from it).
    const nearView = () => Harness.Page.evaluate(() => {
      const View = document.querySelector(".messages:not(.hidden)").getBoundingClientRect();
      const Stubs = Array.from(document.querySelectorAll(".messages:not(.hidden) .md-unbuilt"));
      const bInView = (Part) => { const Box = Part.getBoundingClientRect(); return Part.checkVisibility({ contentVisibilityAuto: true }) && Box.bottom > View.top && Box.top < View.bottom; };
      return { Stubs: Stubs.length, Near: Stubs.filter((Stub) => bInView(Stub.parentNode)).length };
    });
    const AtEnd = await nearView();
    assert.ok(AtEnd.Stubs > 1000, "most of the burst, passed unseen, is not built yet (" + AtEnd.Stubs + " stand-ins)");
    assert.equal(AtEnd.Near, 0, "the view's end is built");
    const Gap = await Harness.Page.evaluate(() => { const View = document.querySelector(".messages:not(.hidden)"); return View.scrollHeight - View.clientHeight - View.scrollTop; });
    assert.ok(Gap <= 1, "the view follows the burst to its end, not " + Gap + " pixels above it");
    // Scrolled to the middle of the list by the user, then to the reply's start: what comes into view is built.
    await leaveBottom(Harness);
    for (const Index of [700, 0]) {
      await bringIntoView(Harness, ".messages:not(.hidden) .msg.assistant ol li", Index);
      await Harness.settle();
      assert.equal((await nearView()).Near, 0, "scrolled to item " + Index + ", what the view shows is built");
      await Harness.screenshot("burst-scrolled-to-" + Index);
    }
    // The list stands in a part of the reply (after its first 20 blocks): the part holds the numbers' markers too.
    const Reach = await Harness.Page.evaluate(() => {
      const Item = document.querySelector(".messages:not(.hidden) .msg.assistant ol li");
      return Item.getBoundingClientRect().left - Item.closest(".msg.assistant > .md-part").getBoundingClientRect().left;
    });
    assert.ok(Reach >= 38, "the reply's part reaches over the list's indent by 3em, not " + Reach + " px");
    // A copy of the whole reply takes every block, built or not.
    assert.ok((await nearView()).Stubs > 500, "the blocks between the places scrolled to are not built yet");
    const Copied = await Harness.Page.evaluate(() => new Promise((Resolve) => {
      const Reply = Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop();
      const Range = document.createRange();
      Range.selectNodeContents(Reply);
      document.getSelection().removeAllRanges();
      document.getSelection().addRange(Range);
      document.addEventListener("copy", () => Resolve({ Text: document.getSelection().toString(), Stubs: Reply.querySelectorAll(".md-unbuilt").length }), { once: true });
      document.execCommand("copy");
    }));
    assert.equal(Copied.Stubs, 0, "the copy built every block it selected");
    for (const Words of ["Paragraph 0 with some words", "Paragraph 200 with some words", "step 1100 with code", "step 1499 with code", "The last words."]) {
      assert.ok(Copied.Text.includes(Words), "the copied text holds " + JSON.stringify(Words));
    }
    // A list that opens in a part of the reply which has just taken stand-ins: the newest text is shown at every frame.
    await Harness.Page.click("#jumpLatest");
    await Harness.callback("onAgentStarted");
    const Hidden = await Harness.Page.evaluate(async (Burst) => {
      const Driver = window.__frames;
      window.onAgentEvent("text_start", { type: "text_start" });
      window.onAgentEvent("text_delta", { type: "text_delta", text: Burst });
      window.onAgentEvent("text_end", { type: "text_end" });
      const Reply = Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop();
      // At each frame that built more items, the last one built (the newest text) is shown.
      let Frames = 0;
      for (let Built = 0; Driver.due() && Frames < 100; ++Frames) {
        Driver.run();
        await Driver.task();
        const Items = Reply.querySelectorAll("ol li:not(.md-unbuilt)");
        if (Items.length !== Built && !Items[Items.length - 1].checkVisibility()) { return "item " + Items.length + " hidden"; }
        Built = Items.length;
      }
      return Reply.querySelectorAll("ol li").length === 1500 ? "" : "not drawn in " + Frames + " frames";
    }, Code(30, (Index) => "Paragraph " + Index + " of the second reply.\n") + "\n" + Code(1500, (Index) => (1 + Index) + ". item " + Index));
    assert.equal(Hidden, "", "the newest list item is shown at every frame");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

// The same bursts of text on a quiet machine and on one so busy that every step the page times seems to take 40 ms:
// what the page builds follows what the view shows and how much text waits, so the busy page builds no more blocks
// than the quiet one, and both end with the whole reply, its end built.
test("a page whose builds seem slow builds no more of a streamed reply than one whose builds seem fast", async () => {
  const Text = Code(1000, (Index) => "Paragraph " + Index + " with *some* words and a [link](https://x.example/" + Index + ").\n") + "\n" +
    Code(1500, (Index) => (1 + Index) + ". step " + Index + " with `code`") + "\n\n```cpp\n" + Code(300, (Index) => "Line" + Index + "();") +
    "\n```\n\n" + Code(1500, (Index) => "- item " + Index + " with **bold** words") + "\n\nThe last words.\n";
  const Deltas = textPieces(Text, 13, 20000, 40000);
  const Seen = {};
  for (const [Why, StepMs] of [["quiet", 0], ["busy", 40]]) {
    const Harness = await openPage(Browser, Replies, { bFrames: true });
    try {
      await Harness.signIn();
      await Harness.callback("onAgentStarted");
      Seen[Why] = await Harness.Page.evaluate(async ([List, Step]) => {
        const Driver = window.__frames;
        const Blocks = "p, li:not(.md-unbuilt), pre, h1, h2, h3, table, blockquote, hr";
        let Built = 0;
        const count = (Records) => {
          for (const Record of Records) {
            for (const Node of Record.addedNodes) {
              if (Node.nodeType === Node.ELEMENT_NODE) { Built += (Node.matches(Blocks) ? 1 : 0) + Node.querySelectorAll(Blocks).length; }
            }
          }
        };
        const Watcher = new MutationObserver(count);
        const View = document.querySelector(".messages:not(.hidden)");
        Watcher.observe(View, { childList: true, subtree: true });
        const Frame = async () => { Driver.run(); await Driver.task(); await Driver.rendered(); };
        Driver.slow(Step);
        window.onAgentEvent("text_start", { type: "text_start" });
        for (const Delta of List) {
          window.onAgentEvent("text_delta", { type: "text_delta", text: Delta });
          await Frame();
        }
        window.onAgentEvent("text_end", { type: "text_end" });
        window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
        window.onAgentStopped(false);
        let Frames = 0;
        for (; Driver.due() && Frames < 3000; ++Frames) { await Frame(); }
        Driver.slow(0);
        await Frame();
        count(Watcher.takeRecords());
        Watcher.disconnect();
        const Reply = Array.from(View.querySelectorAll(".msg.assistant")).pop();
        return { Built, Frames, Stubs: Reply.querySelectorAll(".md-unbuilt").length, Items: Reply.querySelectorAll("li").length,
          Last: Array.from(Reply.querySelectorAll("p")).pop().textContent, Gap: View.scrollHeight - View.clientHeight - View.scrollTop };
      }, [Deltas, StepMs]);
      assert.ok(Seen[Why].Frames < 3000, Why + ": the reply is drawn within 3,000 frames after its end");
      assert.equal(Seen[Why].Items, 3000, Why + ": the reply holds every item");
      assert.equal(Seen[Why].Last, "The last words.", Why + ": the reply's end is built");
      assert.ok(Seen[Why].Gap <= 1, Why + ": the view follows the reply to its end");
      assert.deepEqual(Harness.Faults, []);
    } finally {
      await Harness.close();
    }
  }
  assert.ok(Seen.quiet.Stubs > 1000, "the bursts the view passed are left unbuilt (" + Seen.quiet.Stubs + " stand-ins)");
  assert.ok(Seen.busy.Built <= Seen.quiet.Built, "the busy page builds " + Seen.busy.Built + " blocks, the quiet one " + Seen.quiet.Built);
  assert.ok(Seen.busy.Stubs >= Seen.quiet.Stubs, "the busy page leaves " + Seen.busy.Stubs + " blocks unbuilt, the quiet one " + Seen.quiet.Stubs);
});

// Streams each reply in deltas, each taken in by a frame of its own, and watches the reply's blocks: a block the page
// draws anew is removed from the page, and a finished row or block kept as it was stays the same node to the end.
test("while a long table or block quote streams, its finished rows and blocks are built once and never drawn again", async () => {
  const Harness = await openPage(Browser, Replies, { bFrames: true });
  try {
    await Harness.signIn();
    const Cases = [
      { Why: "a table of 150 rows", Open: "div.table-wrap", Finished: "tbody > tr",
        Text: "| Step | Node | Pin |\n|:--|:-:|--:|\n" + Code(150, (Index) => "| " + Index + " | `K2Node_" + Index + "` | **Pressed** |") + "\n\nAfter.\n" },
      { Why: "a block quote of 60 paragraphs and a list", Open: "blockquote", Finished: "blockquote > p",
        Text: Code(60, (Index) => "> Quoted paragraph " + Index + " with *emphasis*\n>") + "\n> - an item\n> - another\n\nAfter.\n" }
    ];
    for (const Case of Cases) {
      await Harness.callback("onAgentStarted");
      const Seen = await Harness.Page.evaluate(async ({ Deltas, Open, Finished }) => {
        const Frame = async () => { window.__frames.run(); await window.__frames.task(); };
        const View = document.querySelector(".messages:not(.hidden)");
        let Redrawn = 0;
        const Watcher = new MutationObserver((Records) => {
          for (const Record of Records) {
            for (const Node of Record.removedNodes) { if (Node.nodeType === Node.ELEMENT_NODE && Node.matches(Open)) { ++Redrawn; } }
          }
        });
        Watcher.observe(View, { childList: true, subtree: true });
        let First = null;
        let FirstDrawn = 0;
        window.onAgentEvent("text_start", { type: "text_start" });
        for (const [Index, Text] of Deltas.entries()) {
          window.onAgentEvent("text_delta", { type: "text_delta", text: Text });
          await Frame();
          const Reply = Array.from(View.querySelectorAll(".msg.assistant")).pop();
          if (!First && Reply.querySelectorAll(Finished).length >= 2) { First = Reply.querySelector(Finished); FirstDrawn = Index; }
        }
        window.onAgentEvent("text_end", { type: "text_end" });
        window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
        window.onAgentStopped(false);
        await Frame();
        Watcher.takeRecords();
        Watcher.disconnect();
        const Reply = Array.from(View.querySelectorAll(".msg.assistant")).pop();
        return { Redrawn, FirstDrawn, Deltas: Deltas.length, bKept: !!First && First === Reply.querySelector(Finished), Count: Reply.querySelectorAll(Finished).length };
      }, { Deltas: pieces(Case.Text, 11), Open: Case.Open, Finished: Case.Finished });
      await Harness.settle();
      assert.equal(Seen.Redrawn, 0, Case.Why + ": the block is never removed to be drawn anew");
      assert.ok(Seen.FirstDrawn < Seen.Deltas / 10, Case.Why + ": the first row or block is finished early in the stream (delta " + Seen.FirstDrawn + " of " + Seen.Deltas + ")");
      assert.ok(Seen.bKept, Case.Why + ": the first finished row or block is the same node at the end");
      assert.equal(Seen.Count, Case.Finished === "tbody > tr" ? 150 : 60);
    }
    await leaveBottom(Harness);
    await Harness.Page.evaluate(() => Array.from(document.querySelectorAll(".messages:not(.hidden) tbody > tr"))[140].scrollIntoView());
    await Harness.screenshot("streamed-long-table");
    await Harness.Page.evaluate(() => Array.from(document.querySelectorAll(".messages:not(.hidden) blockquote > p"))[50].scrollIntoView());
    await Harness.screenshot("streamed-long-quote");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});

// Text that arrives faster than a slow page draws it, each delta in a task of its own as the editor's scripts deliver
// them, while every frame that changes the reply costs 25 ms more: the reply still ends as the whole text. (How many
// deltas arrive a frame, which depends on this machine's speed, is measured by Bench/WebUI/SlowPageArrival.mjs.)
test("a reply arriving faster than a slow page draws it ends as the whole text", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    const Text = Code(2000, (Index) => "- step " + Index + ": connect **Pressed** of `IA_Jump` to `Jump` on `BP_Hero_" + Index + "`") + "\n";
    const Seen = await streamIntoSlowPage(Harness, Text, 2000);
    await Harness.settle();
    assert.equal(Seen.Items, 2000, "the reply holds every item");
    assert.equal(Seen.Last, "step 1999: connect Pressed of IA_Jump to Jump on BP_Hero_1999");
    assert.deepEqual(Harness.Faults, []);
  } finally {
    await Harness.close();
  }
});
