// Inlines markdown-it, at the version pinned in Tests/WebUI/package-lock.json, into the chat page (Config/ui.html),
// so the page stays one self-contained payload. Run by scripts/refresh-payloads.sh before the payload table is made;
// the package comes from `npm ci` in Tests/WebUI (scripts/setup.sh). The page tests check that the page carries
// exactly what this produces.
//
// Usage: node Tools/InlinePageLibrary/InlinePageLibrary.mjs
import { readFileSync, writeFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import path from "node:path";

const Root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const WebUI = path.join(Root, "Tests/WebUI");
export const PageFile = path.join(Root, "Config/ui.html");
const LibraryFile = path.join(WebUI, "node_modules/markdown-it/dist/browser/markdown-it.umd.min.js");
// The page's element that holds the library; the page's own script comes after it.
const Opening = '<script id="markdown-it">';
const Closing = "</script>";

export function pinnedVersion() {
  const Lock = JSON.parse(readFileSync(path.join(WebUI, "package-lock.json"), "utf8"));
  const Entry = Lock.packages && Lock.packages["node_modules/markdown-it"];
  if (!Entry || !Entry.version) { throw new Error("markdown-it is not pinned in Tests/WebUI/package-lock.json"); }
  return Entry.version;
}

// The packages that markdown-it's browser build carries inside it (its command-line parser stays out).
const BundledPackages = ["entities", "linkify-it", "mdurl", "punycode.js", "uc.micro"];

function installedPackage(Name) {
  try { return JSON.parse(readFileSync(path.join(WebUI, "node_modules", Name, "package.json"), "utf8")); } catch { return {}; }
}

// The build names no version or licence of its own, so a banner says which packages and licences the page carries,
// and that the build is changed (see assignClassFields).
function banner(Version) {
  const Copyright = readFileSync(path.join(WebUI, "node_modules/markdown-it/LICENSE"), "utf8").split("\n").find((Line) => Line.startsWith("Copyright"));
  const Bundled = BundledPackages.map((Name) => { const Package = installedPackage(Name); return Name + " " + Package.version + " (" + Package.license + ")"; });
  return "/*! markdown-it " + Version + " (MIT, " + asComment(Copyright.replace(/\.$/, "")) + ") with " + asComment(Bundled.join(", ")) +
    "; class fields set by assignment */";
}

function asComment(Text) { return Text.replace(/\*\//g, "* /"); }

// The build sets every class field through a define-property helper that defines the field only when the object
// already has that name, and else assigns it: it never has, in these constructors (the page tests check this while
// parsing), so a plain assignment does the same. It is faster: the helper's dynamic key made each token and parser
// state cost 40 % of the parse time.
const FieldHelper = /function ([\w$]+)\(e,t,n\)\{return\(t=[\w$]+\(t\)\)in e\?Object\.defineProperty\(e,t,\{value:n,enumerable:!0,configurable:!0,writable:!0\}\):e\[t\]=n,e\}/g;

// The name of the build's class-field helper.
export function classFieldHelper(Build) {
  const Helpers = Array.from(Build.matchAll(FieldHelper), (Match) => Match[1]);
  if (Helpers.length !== 1) { throw new Error("markdown-it's build holds " + Helpers.length + " class-field helpers where one was expected"); }
  return Helpers[0];
}

// The helper's calls on `this` in a statement list, each made an assignment: Helper(this,`name`,Value) -> this.name=Value.
export function assignClassFields(Build) {
  const Call = classFieldHelper(Build) + "(this,`";
  let Result = "";
  let Done = 0;
  for (let Start = Build.indexOf(Call); Start >= 0; Start = Build.indexOf(Call, Done)) {
    const NameEnd = Build.indexOf("`,", Start + Call.length);
    const Name = Build.slice(Start + Call.length, NameEnd);
    const ValueEnd = closingParenthesis(Build, NameEnd + 2);
    if (!/^[A-Za-z_$][\w$]*$/.test(Name) || !"{,;".includes(Build[Start - 1]) || !",;}".includes(Build[ValueEnd + 1])) {
      throw new Error("markdown-it's build sets a class field where no assignment can stand in for it, at " + Start);
    }
    Result += Build.slice(Done, Start) + "this." + Name + "=" + Build.slice(NameEnd + 2, ValueEnd);
    Done = ValueEnd + 1;
  }
  if (!Done) { throw new Error("markdown-it's build sets no class field through its helper"); }
  return Result + Build.slice(Done);
}

// The index of the parenthesis that closes the call whose last argument starts at From (brackets and quoted text skipped).
function closingParenthesis(Text, From) {
  let Depth = 0;
  let Quote = "";
  for (let Index = From; Index < Text.length; ++Index) {
    const Char = Text[Index];
    if (Quote) {
      if (Char === "\\") { ++Index; } else if (Char === Quote) { Quote = ""; }
    } else if (Char === "`" || Char === "'" || Char === '"') {
      Quote = Char;
    } else if ("([{".includes(Char)) {
      ++Depth;
    } else if (")]}".includes(Char) && Depth-- === 0) {
      if (Char !== ")") { break; }
      return Index;
    }
  }
  throw new Error("markdown-it's build has a call whose brackets do not match, at " + From);
}

// The package's browser build, without its source-map comment.
export function packageBuild() {
  return readFileSync(LibraryFile, "utf8").replace(/\n\/\/# sourceMappingURL=\S*\s*$/, "").trim();
}

// The library's browser build as it goes into the page: a banner, the build (class fields assigned), without its
// source-map comment.
export function libraryText() {
  const Version = pinnedVersion();
  const Installed = installedPackage("markdown-it").version;
  if (Installed !== Version) {
    throw new Error("markdown-it " + Version + " is pinned but " + (Installed || "none") + " is installed in Tests/WebUI: run scripts/setup.sh");
  }
  const Build = assignClassFields(packageBuild());
  // Inside a script element "</script" ends it early, and "<script" after a "<!--" keeps it from ending.
  if (/<\/?script/i.test(Build)) { throw new Error("markdown-it's build holds text that would break the page's script element"); }
  return banner(Version) + "\n" + Build;
}

// The page with the library's element filled in; throws when the page has no such element.
export function inlineInto(Page, Library) {
  const Start = Page.indexOf(Opening);
  const End = Start < 0 ? -1 : Page.indexOf(Closing, Start + Opening.length);
  if (End < 0) { throw new Error("Config/ui.html has no " + Opening + " element"); }
  return Page.slice(0, Start + Opening.length) + "\n" + Library + "\n" + Page.slice(End);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const Page = readFileSync(PageFile, "utf8");
  const Updated = inlineInto(Page, libraryText());
  if (Updated !== Page) { writeFileSync(PageFile, Updated); }
  console.log((Updated === Page ? "Config/ui.html already carries" : "Inlined") + " markdown-it " + pinnedVersion());
}
