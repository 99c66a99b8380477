// Times the chat page rendering one streamed reply of 10,000 "text_delta" events in headless Chromium.
// Run: node Bench/WebUI/StreamRender.mjs [rounds]   (needs `npm ci` in Tests/WebUI, see scripts/setup.sh)
import { launchBrowser, openPage } from "../../Tests/WebUI/PageHarness.mjs";

const EventCount = 10000;
const Rounds = Number(process.argv[2] || 5);

// Token-sized chunks as a model streams them: words, punctuation, line breaks, now and then a link or a code fence.
function makeChunks() {
  const Words = ["The ", "node ", "is ", "wired ", "to ", "the ", "Jump ", "event", ", ", "then ", "compiled", ".\n", "See ",
    "https://docs.example.com/page ", "and ", "/Game/BP_Hero ", "```cpp\n", "Jump();\n", "```\n", "\"quoted\" ", "\\path\\ ", "\ttab "];
  return Array.from({ length: EventCount }, (_, Index) => Words[(Index * 7 + (Index >> 3)) % Words.length]);
}

async function measureInPage(Harness, Chunks) {
  return Harness.Page.evaluate(async (List) => {
    const Frame = () => new Promise((Resolve) => requestAnimationFrame(() => setTimeout(Resolve, 0)));
    const Start = performance.now();
    window.onAgentStarted();
    window.onAgentEvent("text_start", { type: "text_start" });
    for (const Text of List) { window.onAgentEvent("text_delta", { type: "text_delta", text: Text }); }
    window.onAgentEvent("text_end", { type: "text_end" });
    document.body.getBoundingClientRect();
    await Frame();
    const Elapsed = performance.now() - Start;
    window.onAgentEvent("done", { type: "done", steps: 0, tokens: 0, status: "completed" });
    window.onAgentStopped(false);
    return Elapsed;
  }, Chunks);
}

const Browser = await launchBrowser();
try {
  const Chunks = makeChunks();
  const InPage = [];
  for (let Round = 0; Round < Rounds; ++Round) {
    const Harness = await openPage(Browser, { loadtabstate: "", getqueuejson: "[]" });
    await Harness.signIn();
    InPage.push(await measureInPage(Harness, Chunks));
    const Replies = await Harness.Page.evaluate(() => document.querySelectorAll(".msg.assistant").length);
    if (Replies !== 1) { throw new Error("expected one rendered reply, found " + Replies); }
    await Harness.close();
  }
  const Summary = (List) => "median " + List.slice().sort((A, B) => A - B)[List.length >> 1].toFixed(0) + " ms, range " +
    Math.min(...List).toFixed(0) + "-" + Math.max(...List).toFixed(0) + " ms";
  console.log(EventCount + " text_delta events, " + Rounds + " rounds");
  console.log("  callbacks in the page, through the final frame: " + Summary(InPage));
} finally {
  await Browser.close();
}
