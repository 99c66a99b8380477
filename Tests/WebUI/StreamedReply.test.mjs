// A reply streamed in many deltas, each drawn in a frame of its own, ends up as exactly the DOM of the same reply
// delivered at once, for every kind of block the page draws part by part and for the ones it draws whole.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { launchBrowser, openPage } from "./PageHarness.mjs";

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
  { Why: "a long reply of short paragraphs, laid out in parts of blocks",
    Text: Code(230, (Index) => "Paragraph " + Index + " with *some* words.\n") .split("\n").join("\n\n") },
  { Why: "a tight list, then loose by a blank line between later items, with nested lists and an ordered list",
    Text: Code(130, (Index) => "- item " + Index + " with **bold** text\n  - nested " + Index) + "\n\n- now loose\n- last\n\n7. seven\n8. eight\n   still eight\n9) other marker\n" },
  { Why: "list items holding paragraphs, fences, lazy lines and a reference defined inside an item",
    Text: "* one\n\n  more of one\n* two\n  ```js\n  let A = 1;\n\n  let B = 2;\n  ```\n* three\nlazy line\n* [ref]: https://docs.example.com/ref\n* use [the ref][ref]\n+ plus list\n\nAfter.\n" },
  { Why: "code fences longer than a part, with blank lines at part boundaries, tildes and an indented opener",
    Text: "```cpp\n" + Code(120, (Index) => Index % 50 === 49 ? "" : "    line(" + Index + "); // \u202Eright") + "\n```\n\n~~~~\n" +
      Code(60, (Index) => "tilde " + Index) + "\n```\nstill code\n~~~~~\n\n  ```\n  indented\n   deeper\n  ```\n" },
  { Why: "a fence left open at the end of the reply", Text: "Text.\n\n```\n" + Code(70, (Index) => "open " + Index) + "\n\n" },
  { Why: "a table with alignment and a table interrupting a paragraph",
    Text: "| Pin | Type |\n|:--|--:|\n" + Code(40, (Index) => "| p" + Index + " | `exec` |") + "\n\nIntro line\nName | Cost\n--- | ---\nJump | 2\n" },
  { Why: "block quotes with lazy lines and nested lists", Text: "> quoted **text**\nlazy continuation\n> - a\n> - b\n>\n> > inner\n\nafter\n" },
  { Why: "ATX and setext headings, including a paragraph turned into a heading by its underline",
    Text: "# One\n## Two ##\nA paragraph\nof two lines\n===\n\nAnother\n---\n- then a list\n---\n" },
  { Why: "mixed Markdown with an indented code block and rules",
    Text: "## Step\n\nOpen `/Game/BP_Hero`.\n\n    indented code\n    more\n\n---\n\n1. a\n2. b\n\n> note\n\n```\nx\n```\n" + "Last words" }
];

// Splits Text into pieces of 1 to 40 characters, the same for a given seed.
function pieces(Text, Seed) {
  const List = [];
  let State = Seed;
  for (let At = 0; At < Text.length;) {
    State = (State * 1103515245 + 12345) % 2147483648;
    const Size = 1 + (State >> 8) % 40;
    List.push(Text.slice(At, At + Size));
    At += Size;
  }
  return List;
}

// Runs one reply in the given deltas, each drawn in a frame of its own, and returns the reply's element.
async function streamReply(Harness, Deltas) {
  await Harness.callback("onAgentStarted");
  await Harness.Page.evaluate(async (List) => {
    const Frame = () => new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0)));
    window.onAgentEvent("text_start", { type: "text_start" });
    for (const Text of List) {
      window.onAgentEvent("text_delta", { type: "text_delta", text: Text });
      await Frame();
    }
    window.onAgentEvent("text_end", { type: "text_end" });
    window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
    window.onAgentStopped(false);
  }, Deltas);
  await Harness.settle();
}

test("a reply streamed in many deltas renders exactly the DOM of the same reply delivered at once, for each kind of block", async () => {
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    for (const Case of Cases) {
      await streamReply(Harness, [Case.Text]);
      for (const Seed of [1, 7]) {
        await streamReply(Harness, pieces(Case.Text, Seed));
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
  const Harness = await openPage(Browser, Replies);
  try {
    await Harness.signIn();
    const Text = "Intro paragraph.\n\n" + Code(130, (Index) => "- item " + Index + " with `code`") + "\n\n" +
      Code(70, (Index) => "Long paragraph line " + Index + " with **bold** words and more words to fill it") + "\n\n```cpp\n" +
      Code(60, (Index) => "Line" + Index + "();") + "\n```\n\n" + Code(60, (Index) => "Closing line " + Index + " of plain words to fill the line up") + "\n";
    await streamReply(Harness, pieces(Text, 3).reduce((List, Piece, Index) => { if (Index % 8 === 0) { List.push(""); } List[List.length - 1] += Piece; return List; }, []));
    const Shown = await Harness.Page.evaluate(() => {
      const Reply = Array.from(document.querySelectorAll(".messages:not(.hidden) .msg.assistant")).pop();
      const Items = Array.from(Reply.querySelectorAll("li"), (Item) => Item.getBoundingClientRect());
      const Parts = Array.from(Reply.querySelectorAll(".para-part, .code-part"), (Part) => Part.getBoundingClientRect().height);
      return { Items: Items.length, Ordered: Items.every((Box, Index) => Index === 0 || Box.top > Items[Index - 1].top), Parts: Parts.length,
        Flat: Parts.filter((Height) => Height < 10).length, Code: Reply.querySelector("pre code").textContent.split("\n").length };
    });
    assert.equal(Shown.Items, 130);
    assert.ok(Shown.Ordered, "the items stand one below the other across their parts");
    assert.ok(Shown.Parts >= 3, "the long paragraphs and the code are laid out in parts");
    assert.equal(Shown.Flat, 0, "no part is empty");
    assert.equal(Shown.Code, 60, "the code's parts hold its 60 lines with no line end lost or added");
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
