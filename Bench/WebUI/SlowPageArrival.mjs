// How a slow page shares its time with text that arrives faster than it draws: the chat page in headless Chromium
// with the tests' stub bridge takes a reply of 2,000 list items (about 130 KB) in deltas of 60 characters, each
// delivered in a task of its own as the editor's scripts arrive, while every frame that changes the reply costs 25 ms
// more (as layout and paint of new text cost on a busy machine). Reports, per round, the deltas, the frames rendered
// while they arrived and in all, and the deltas taken in per frame while they arrived (many a frame: the arriving text
// is taken in between slow frames; one a frame: it waits behind them).
// Run: node Bench/WebUI/SlowPageArrival.mjs [rounds]   (needs `npm ci` in Tests/WebUI, see scripts/setup.sh)
import { launchBrowser, openPage, streamIntoSlowPage } from "../../Tests/WebUI/PageHarness.mjs";

const Rounds = Number(process.argv[2] || 3);
const Text = Array.from({ length: 2000 }, (_, Index) => "- step " + Index + ": connect **Pressed** of `IA_Jump` to `Jump` on `BP_Hero_" + Index + "`").join("\n") + "\n";
const Browser = await launchBrowser();
try {
  console.log("| round | deltas | frames while arriving | frames in all | deltas a frame while arriving |");
  console.log("|---:|---:|---:|---:|---:|");
  for (let Round = 1; Round <= Rounds; ++Round) {
    const Harness = await openPage(Browser, { loadtabstate: "", getqueuejson: "[]" });
    await Harness.signIn();
    const Seen = await streamIntoSlowPage(Harness, Text, 2000);
    if (Seen.Items !== 2000) { throw new Error("the reply holds " + Seen.Items + " items, not 2000"); }
    console.log("| " + Round + " | " + Seen.Deltas + " | " + Seen.Arrived + " | " + Seen.Drawn + " | " + (Seen.Deltas / Math.max(1, Seen.Arrived)).toFixed(1) + " |");
    await Harness.close();
  }
} finally {
  await Browser.close();
}
