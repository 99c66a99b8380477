/*
 * Runs one session of tool calls against a project and records each broken rule as a failure
 * instead of stopping at the first. RunInput decodes the calls from bytes and RunLog reads them
 * back from a log. Both open the project in Begin, pass each call through RunStep and end in
 * Finish. RunCall captures a model of the project's facts before and after a call and compares the
 * two, while the ledger gathers over the whole session what the calls reported. RoundTrip then
 * saves, compiles, closes and reopens the project twice, and checks files, registry, compile
 * results and facts against what was there before.
 */
#include "EditSessionRun.h"

#include "Animation/AnimMontage.h"
#include "Animation/AnimSequenceBase.h"
#include "Blueprint/WidgetTree.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "EditSessionDecoder.h"
#include "EditSessionProject.h"
#include "EditSessionReach.h"
#include "Engine/Blueprint.h"
#include "Internationalization/Regex.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/FileHelper.h"
#include "UObject/Package.h"
#include "OrlixAIUtils.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "WidgetBlueprint.h"
#include <cstdio>

bool FEditSessionRun::bVerbose = false;
// Stays null unless a caller sets it; RunCall records calls and replies only when it is set.
FEditSessionReach* FEditSessionRun::Reach = nullptr;

namespace
{
	/** Log texts stay readable: a long argument or reply is cut. */
	constexpr int32 MaxLoggedReply = 600;

	/** The first line in which two texts differ, as "line N: 'A' / 'B'". */
	FString FirstDifference(const FString& First, const FString& Second)
	{
		// Empty lines are kept so that the reported line number is the number in the file. When
		// one text ends early, its side shows as "(end)".
		TArray<FString> FirstLines;
		TArray<FString> SecondLines;
		First.ParseIntoArrayLines(FirstLines, false);
		Second.ParseIntoArrayLines(SecondLines, false);
		for (int32 Line = 0; Line < FMath::Max(FirstLines.Num(), SecondLines.Num()); ++Line)
		{
			const FString A = FirstLines.IsValidIndex(Line) ? FirstLines[Line] : FString(TEXT("(end)"));
			const FString B = SecondLines.IsValidIndex(Line) ? SecondLines[Line] : FString(TEXT("(end)"));
			if (!A.Equals(B, ESearchCase::CaseSensitive))
			{
				return FString::Printf(TEXT("line %d: '%s' / '%s'"), Line + 1, *A.Left(MaxLoggedReply), *B.Left(MaxLoggedReply));
			}
		}
		return FString();
	}

	/** The first word of a fact: its kind ("link", "widget", "value", ...). */
	FString FactKind(const FString& Fact)
	{
		int32 Space = INDEX_NONE;
		// "link A -> B" gives "link"; a fact without a space is returned whole.
		return Fact.FindChar(TEXT(' '), Space) ? Fact.Left(Space) : Fact;
	}

	/**
	 * The marks of the disabled event the engine places in a new Blueprint ("value <node>.<property>=..."): linking it
	 * makes it a real node, which clears all three.
	 */
	const TCHAR* const GhostNodeMarks[] = {
		TEXT(".EnabledState=Disabled"),
		TEXT(".bCommentBubbleVisible=True"),
		TEXT(".NodeComment=\"This node is disabled and will not be called.\\nDrag off pins to build functionality.\""),
	};

	/** Whether Fact is a ghost node's mark, gone with that node's disabled state: the engine's own conversion, not the tool's. */
	bool IsClearedGhostNodeMark(const FEditSessionFactRef& Fact, const TArray<FEditSessionFactRef>& Gone)
	{
		for (const TCHAR* Mark : GhostNodeMarks)
		{
			if (Fact.Fact.StartsWith(TEXT("value "), ESearchCase::CaseSensitive) && Fact.Fact.EndsWith(Mark, ESearchCase::CaseSensitive))
			{
				// Rebuilds the disabled-state fact of the same node. For "value
				// N.bCommentBubbleVisible=True" the mark is cut off, leaving "value N", and the
				// result is "value N.EnabledState=Disabled". If that fact is not gone as well, the
				// node is still disabled and losing the bubble or the comment is not excused.
				const FString Disabled = Fact.Fact.LeftChop(FCString::Strlen(Mark)) + GhostNodeMarks[0];
				return Gone.ContainsByPredicate([&Fact, &Disabled](const FEditSessionFactRef& Other) {
					return Other.Package.Equals(Fact.Package, ESearchCase::CaseSensitive) && Other.Fact.Equals(Disabled, ESearchCase::CaseSensitive);
				});
			}
		}
		return false;
	}

	/**
	 * A default of an input pin that a link now feeds: a wire made into a pin sends its value back to the pin's own
	 * default, as the editor's does, whichever tool made the wire.
	 */
	bool IsDefaultOfNewlyWiredInput(const FEditSessionFactRef& Fact, const TArray<FEditSessionFactRef>& Gained)
	{
		const int32 DefaultAt = Fact.Fact.Find(TEXT(" default="), ESearchCase::CaseSensitive);
		if (!Fact.Fact.StartsWith(TEXT("pin "), ESearchCase::CaseSensitive) || DefaultAt == INDEX_NONE)
		{
			return false;
		}
		// Cuts the pin's own name out of the fact: in "pin N.A default=0" the default starts at 7,
		// so Mid(4, 3) gives "N.A" and the link must end in " -> N.A". The leading arrow keeps a
		// link that starts at this pin from counting.
		const FString LinkEnd = TEXT(" -> ") + Fact.Fact.Mid(4, DefaultAt - 4);
		return Gained.ContainsByPredicate([&Fact, &LinkEnd](const FEditSessionFactRef& Other) {
			return Other.Package.Equals(Fact.Package, ESearchCase::CaseSensitive) && Other.Fact.StartsWith(TEXT("link "), ESearchCase::CaseSensitive)
				&& Other.Fact.EndsWith(LinkEnd, ESearchCase::CaseSensitive);
		});
	}

	// Newlines become spaces so that the reply stays on its one "#" line of the log. RunLog reads
	// a log line by line, and a reply spread over several lines could put text of its own where a
	// call is expected.
	FString Gist(const FEditSessionReply& Reply)
	{
		FString Text = Reply.Text.Replace(TEXT("\n"), TEXT(" "));
		return Text.Len() > MaxLoggedReply ? Text.Left(MaxLoggedReply) + TEXT("...") : Text;
	}

	/** A batch reply in which no operation succeeded. */
	bool NoOperationSucceeded(const FEditSessionReply& Reply)
	{
		for (int32 Index = 0; Index < Reply.Results.Num(); ++Index)
		{
			if (Reply.OperationSucceeded(Index))
			{
				return false;
			}
		}
		// A reply without operation results is not a batch, so it returns false here and is judged
		// by its own success flag alone.
		return !Reply.Results.IsEmpty();
	}

	// Appends errors only, in the order the compiler gave them. The text is compared between two
	// compiles, so warnings do not make a Blueprint count as compiling differently.
	void CollectErrors(const FCompilerResultsLog& Results, FString& Out)
	{
		for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
		{
			if (Message->GetSeverity() == EMessageSeverity::Error)
			{
				Out += TEXT("\n    error: ") + Message->ToText().ToString();
			}
		}
	}

	// Returns the entries of Items that have no match in Other, in their original order. Letter
	// case counts, which is why it compares with Equals: the == of FString ignores case. Callers
	// run it in both directions to find what either list lacks.
	TArray<FString> ExactlyIn(const TArray<FString>& Items, const TArray<FString>& Other)
	{
		TArray<FString> Missing;
		for (const FString& Item : Items)
		{
			if (!Other.ContainsByPredicate([&Item](const FString& Known) { return Known.Equals(Item, ESearchCase::CaseSensitive); }))
			{
				Missing.Add(Item);
			}
		}
		return Missing;
	}
}

// Listens to every package save for as long as the run lives and gives each write that changes the
// text a rising number. WrittenBeforeAnImport compares these numbers to tell which of two files
// was written later.
FEditSessionRun::FEditSessionRun(FEditSessionProject& InProject, const TArray<FEditSessionAsset>& InSampleAssets)
	: Project(InProject), SampleAssets(InSampleAssets)
{
	// A write that leaves a file as it was changes no archetype that other files were written against.
	PackageSavedHandle = UPackage::PackageSavedEvent.AddLambda([this](const FString& Filename, UPackage* Package) {
		FString Text;
		FFileHelper::LoadFileToString(Text, *Filename);
		FString& Previous = LastWrittenText[Package->GetName()];
		// The text kept for a package not seen before is empty, so the first write is recognised
		// by its absence from LastWrite and gets a number whatever the file holds. Numbers start
		// at 1, which leaves 0 to mean never written.
		if (!LastWrite.contains(Package->GetName()) || !Previous.Equals(Text, ESearchCase::CaseSensitive))
		{
			LastWrite[Package->GetName()] = ++Writes;
			Previous = MoveTemp(Text);
		}
	});
}

// The handler holds a pointer to this run, so it must be removed before the run is gone, or the
// next package save would call into a dead object.
FEditSessionRun::~FEditSessionRun()
{
	UPackage::PackageSavedEvent.Remove(PackageSavedHandle);
}

void FEditSessionRun::Note(const FString& Line)
{
	Log.Add(Line);
	if (bVerbose)
	{
		fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*Line));
	}
}

// Records the failure and returns, so the checks after it still run and one session can report
// several. The line also goes to the log, right after the call that led to it.
void FEditSessionRun::Fail(const FString& Invariant, const FString& Detail)
{
	Failures.Add({Invariant, Detail});
	Note(FString::Printf(TEXT("# FAILED: %s: %s"), *Invariant, *Detail));
}

// The log with the failures repeated at the end. Calls are in it as their JSON lines, the form
// RunLog reads.
FString FEditSessionRun::Describe() const
{
	FString Text = FString::Join(Log, TEXT("\n")) + TEXT("\n");
	for (const FEditSessionFailure& Failure : Failures)
	{
		Text += FString::Printf(TEXT("# failure: %s: %s\n"), *Failure.Invariant, *Failure.Detail);
	}
	return Text;
}

// The ledger starts from the sample's assets alone, because CheckDiskMatchesLedger later expects
// on disk exactly what the ledger lists.
void FEditSessionRun::Begin()
{
	Ledger = FEditSessionLedger();
	Ledger.Assets = SampleAssets;
	Project.Open();
}

void FEditSessionRun::RunInput(const uint8* Data, size_t Size)
{
	Begin();
	FEditSessionInput Input(Data, Size);
	FEditSessionDecoder Decoder(Input, Ledger);
	FEditSessionCall Call;
	// CallIndex is advanced by RunStep, for restarts as well as for tool calls, so both count
	// towards MaxCalls. The decoder gets each reply before it is asked for the next call.
	while (CallIndex < FEditSessionInput::MaxCalls && Decoder.Next(Call))
	{
		Decoder.OnReply(RunStep(Call.AsSent()));
	}
	Finish();
}

void FEditSessionRun::RunLog(const FString& LogText)
{
	Begin();
	TArray<FString> Lines;
	LogText.ParseIntoArrayLines(Lines);
	for (const FString& Line : Lines)
	{
		FEditSessionCall Call;
		// Lines that do not parse as a call are skipped, so the notes between the calls do no
		// harm.
		if (FEditSessionCall::FromJsonLine(Line, Call))
		{
			RunStep(Call);
		}
	}
	Finish();
}

// A restart is a step of the session, not a tool: it runs the whole round trip, which leaves the
// project open for the next call, and gives back an empty reply. The ledger is kept across it.
FEditSessionReply FEditSessionRun::RunStep(const FEditSessionCall& Call)
{
	if (!Call.Tool.Equals(EditSessionTools::Restart, ESearchCase::CaseSensitive))
	{
		return RunCall(Call);
	}
	++CallIndex;
	Note(Call.ToJsonLine());
	RoundTrip();
	return FEditSessionReply();
}

// The order matters. Prepare and the first capture must read the project before Execute, since the
// call may delete or rename what it names. Settle must run before the facts are compared, because
// Allows answers from the grants that are left.
FEditSessionReply FEditSessionRun::RunCall(const FEditSessionCall& Call)
{
	++CallIndex;
	Note(Call.ToJsonLine());
	FEditSessionCallContext Context = EditSessionRules::Prepare(Call);
	// Faults the Blueprint already had are remembered so that only those this call brought in are
	// blamed on it.
	TArray<FString> MalformedBefore;
	if (Context.Blueprint)
	{
		EditSessionRules::CheckStructure({Context.Blueprint}, MalformedBefore);
		EditSessionRules::CheckWidgetTree(Context.Blueprint, MalformedBefore);
	}
	const FEditSessionModel Before = FEditSessionModel::Capture();
	const FEditSessionReply Reply = EditSessionTools::Execute(Project.GetModule(), Call);
	const FEditSessionModel After = FEditSessionModel::Capture();
	Note(TEXT("#   -> ") + Gist(Reply));
	if (Reach)
	{
		Reach->Record(Call, Reply);
	}
	Context.Grants.Settle(Reply);
	CheckFactsAfterCall(Call, Reply, Context, Before, After);
	TArray<FString> Broken;
	EditSessionRules::CheckReply(Project.GetModule(), Call, Reply, Context, Ledger, CallIndex, Broken);
	// A call may have deleted the Blueprint, and a garbage object has no structure left to check.
	if (Context.Blueprint && !Context.Blueprint->HasAnyFlags(RF_MirroredGarbage))
	{
		TArray<FString> Malformed;
		EditSessionRules::CheckStructure({Context.Blueprint}, Malformed);
		EditSessionRules::CheckWidgetTree(Context.Blueprint, Malformed);
		for (const FString& Failure : Malformed)
		{
			if (!MalformedBefore.Contains(Failure))
			{
				Broken.Add(Failure);
			}
		}
	}
	for (const FString& Promise : Broken)
	{
		Fail(Call.Tool + TEXT(": the reply's promise does not hold"), Promise);
	}
	return Reply;
}

// Compares the two models both ways. A changed value shows as one fact gone and one gained: "value
// N.X=1" is lost and "value N.X=2" appears. So after a success it is enough to ask whether each
// lost fact was allowed to go; gained facts matter only when nothing may change.
void FEditSessionRun::CheckFactsAfterCall(const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context,
	const FEditSessionModel& Before, const FEditSessionModel& After)
{
	// A batch can report success as a whole while none of its operations did; that too must leave
	// the project as it was.
	const bool bMustChangeNothing = !Reply.bSuccess || Reply.SaysRolledBack() || NoOperationSucceeded(Reply);
	const TArray<FEditSessionFactRef> AllGone = Before.Without(After);
	const TArray<FEditSessionFactRef> AllGained = After.Without(Before);
	for (const FEditSessionFactRef& Gone : AllGone)
	{
		if (bMustChangeNothing)
		{
			Fail(Call.Tool + TEXT(": a call that failed or was rolled back changed the project"), Gone.Package + TEXT(": lost ") + Gone.Fact);
		}
		else if (!Context.Grants.Allows(Gone, Reply.Text) && !IsClearedGhostNodeMark(Gone, AllGone) && !IsDefaultOfNewlyWiredInput(Gone, AllGained))
		{
			Fail(FString::Printf(TEXT("%s: removed or changed a %s it was not asked to"), *Call.Tool, *FactKind(Gone.Fact)), Gone.Package + TEXT(": ") + Gone.Fact);
		}
	}
	if (bMustChangeNothing)
	{
		// A package the call loaded brings its facts with it: only those of packages loaded before count.
		for (const FEditSessionFactRef& Added : AllGained)
		{
			if (!Before.HasPackage(Added.Package))
			{
				continue;
			}
			Fail(Call.Tool + TEXT(": a call that failed or was rolled back changed the project"), Added.Package + TEXT(": gained ") + Added.Fact);
		}
	}
}

// Compiles each loaded Blueprint and keeps its status and errors as one text under its path name.
// CheckAfterRestart compares these texts exactly, so anything added here must come out the same in
// every session.
FEditSessionCompileResults FEditSessionRun::CompileAll()
{
	FEditSessionCompileResults Results;
	for (UBlueprint* Blueprint : Project.LoadedBlueprints())
	{
		FCompilerResultsLog CompileLog;
		FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &CompileLog);
		FString Text = FString::Printf(TEXT("status %d"), static_cast<int32>(Blueprint->Status));
		CollectErrors(CompileLog, Text);
		Results.emplace(Blueprint->GetPathName(), Text);
	}
	return Results;
}

// RoundTrip leaves the project open after its second restart, so it is closed here, with the same
// check for objects left alive.
void FEditSessionRun::Finish()
{
	RoundTrip();
	CloseProject(TEXT("at the end"));
}

// The first restart shows whether the saved files hold what was in memory. The second shows
// whether what was loaded from them can be saved and loaded again without loss. On return the
// project is open with the affected packages loaded.
void FEditSessionRun::RoundTrip()
{
	FEditSessionCompileResults CompileResults;
	FEditSessionModel Saved;
	TArray<FString> Affected;
	CheckBeforeRestart(Affected, CompileResults, Saved);
	CloseProject(TEXT("before the restart"));
	Project.Reopen();
	CheckAfterRestart(Affected, CompileResults, Saved);
	// What was saved and loaded saves to the same files, and loads again as it was saved. A package the session never
	// wrote (one that only imports a changed one) still has the sample's file, which another editor wrote.
	Note(TEXT("# save the loaded packages again, then restart"));
	// A file holds the values that differed from their archetypes when it was written. One written before a package
	// it imports (its parent class's, say) was written again may hold a value that archetype has taken since, which a
	// save now leaves out as the engine's does; the values themselves are checked after the second restart.
	TMap<FString, FString> FirstSave;
	// The texts must be read before the save below, which overwrites these files.
	const TMap<FString, FString> Texts = Project.PackageTexts(Affected);
	const std::set<FString, FExactTextLess> Outdated = WrittenBeforeAnImport(Texts);
	for (const FString& Package : Outdated)
	{
		Note(FString::Printf(TEXT("# %s was written before a package it imports changed: its next save is not compared with that file"), *Package));
	}
	// Inside this loop Saved is a file's name and text and hides the model of the same name, which
	// is used again after the second restart.
	for (const TPair<FString, FString>& Saved : Texts)
	{
		if (!Project.IsSampleFile(Saved.Key, Saved.Value) && !Outdated.contains(Saved.Key))
		{
			FirstSave.Add(Saved.Key, Saved.Value);
		}
	}
	for (const FString& Package : Project.Save(Affected))
	{
		Fail(TEXT("saving everything failed"), Package);
	}
	for (const TPair<FString, FString>& Second : Project.PackageTexts(Affected))
	{
		// Null for a package that was left out of FirstSave above; its second save is not
		// compared.
		const FString* First = FirstSave.Find(Second.Key);
		if (First && !First->Equals(Second.Value, ESearchCase::CaseSensitive))
		{
			Fail(TEXT("a package saved again after the restart differs from its first save"), Second.Key + TEXT(": ") + FirstDifference(*First, Second.Value));
		}
	}
	CloseProject(TEXT("before the second restart"));
	Project.Reopen();
	for (const FString& Problem : Project.Load(Affected))
	{
		Fail(TEXT("loading the project after the second restart logged a problem"), Problem);
	}
	const FEditSessionModel Reloaded = FEditSessionModel::Capture().Only(Affected);
	for (const FEditSessionFactRef& Gone : Saved.Without(Reloaded))
	{
		Fail(FString::Printf(TEXT("a saved %s is gone or different after the second restart"), *FactKind(Gone.Fact)), Gone.Package + TEXT(": ") + Gone.Fact);
	}
}

// Finds the files that are older than something they import, directly or through other imports.
// Say A was written second, B first and C third, and A imports B, which imports C. B is no newer
// than A, but the walk goes on to C, and 3 is greater than 2, so A is outdated; B is too. An
// import is followed further only if its own text is in Texts.
std::set<FString, FExactTextLess> FEditSessionRun::WrittenBeforeAnImport(const TMap<FString, FString>& Texts) const
{
	// The project packages each file imports, from its header's `Import Package="..."` lines.
	std::map<FString, TArray<FString>, FExactTextLess> Imports;
	for (const TPair<FString, FString>& File : Texts)
	{
		TArray<FString> Lines;
		File.Value.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			// A line such as Import Package="/Game/X" is cut down to /Game/X. Packages outside
			// /Game/ are left out.
			FString Imported = Line.TrimStart();
			if (Imported.RemoveFromStart(TEXT("Import Package=\""), ESearchCase::CaseSensitive) && Imported.RemoveFromEnd(TEXT("\""), ESearchCase::CaseSensitive)
				&& Imported.StartsWith(TEXT("/Game/"), ESearchCase::CaseSensitive))
			{
				Imports[File.Key].Add(Imported);
			}
		}
	}
	auto LastWriteOf = [this](const FString& Package) {
		const auto Found = LastWrite.find(Package);
		return Found == LastWrite.end() ? 0 : Found->second;
	};
	std::set<FString, FExactTextLess> Outdated;
	for (const auto& [Package, Direct] : Imports)
	{
		const int32 Written = LastWriteOf(Package);
		// Holds every package already queued, so that packages importing each other do not keep
		// the walk going for ever.
		std::set<FString, FExactTextLess> Reached(Direct.begin(), Direct.end());
		TArray<FString> Pending = Direct;
		// A package this run never wrote has the number 0 and is not walked at all, so it is never
		// reported as outdated.
		while (Written > 0 && !Pending.IsEmpty())
		{
			const FString Imported = Pending.Pop();
			if (LastWriteOf(Imported) > Written)
			{
				Outdated.insert(Package);
				break;
			}
			if (const auto Further = Imports.find(Imported); Further != Imports.end())
			{
				for (const FString& Next : Further->second)
				{
					if (Reached.insert(Next).second)
					{
						Pending.Add(Next);
					}
				}
			}
		}
	}
	return Outdated;
}

void FEditSessionRun::CloseProject(const TCHAR* When)
{
	FString Leftovers;
	if (!Project.Close(Leftovers))
	{
		Fail(TEXT("closing the project left objects of it alive"), FString(When) + TEXT(":\n") + Leftovers);
	}
}

// Saves, compiles and saves again, then records the state the restart must bring back. The model
// is captured after the second save, so it includes what compiling did. Everything that needs the
// live objects must happen here, before CloseProject.
void FEditSessionRun::CheckBeforeRestart(TArray<FString>& OutAffected, FEditSessionCompileResults& OutCompileResults, FEditSessionModel& OutSaved)
{
	Note(TEXT("# save everything, then restart"));
	for (const FString& Package : Project.SaveAll())
	{
		Fail(TEXT("saving everything failed"), Package);
	}
	// What the session left as the sample had it loads as the sample does: only the rest is loaded after the restart,
	// and what of it was loaded before is compared.
	OutAffected = Project.AffectedPackages();
	const FEditSessionModel BeforeCompile = FEditSessionModel::Capture();
	OutCompileResults = CompileAll();
	// Only lost or changed facts are failures here; compiling may add new ones.
	for (const FEditSessionFactRef& Gone : BeforeCompile.Without(FEditSessionModel::Capture()))
	{
		Fail(TEXT("compiling changed a fact"), Gone.Package + TEXT(": ") + Gone.Fact);
	}
	TArray<FString> Broken;
	EditSessionRules::CheckStructure(Project.LoadedBlueprints(), Broken);
	for (const FString& Failure : Broken)
	{
		Fail(TEXT("a Blueprint with a malformed graph compiles clean"), Failure);
	}
	CheckWidgetTrees();
	for (const FString& Package : Project.SaveAll())
	{
		Fail(TEXT("saving everything failed"), Package);
	}
	OutSaved = FEditSessionModel::Capture().Only(OutAffected);
	KeepLiveAddresses();
	CheckRegistryMatchesDisk(TEXT("before the restart"));
	CheckDiskMatchesLedger();
	for (const FString& File : Project.FilesOutside())
	{
		Fail(TEXT("a tool wrote outside the project"), File);
	}
	CheckNumbersAndTimes(OutSaved);
}

// Compiles before it captures the model, because the saved model was also taken after a compile;
// otherwise the two would not be comparable. Facts are compared both ways, so neither a loss nor
// an addition goes unseen.
void FEditSessionRun::CheckAfterRestart(const TArray<FString>& Affected, const FEditSessionCompileResults& CompileResults, const FEditSessionModel& Saved)
{
	for (const FString& Problem : Project.Load(Affected))
	{
		Fail(TEXT("loading the project after the restart logged a problem"), Problem);
	}
	CheckRegistryMatchesDisk(TEXT("after the restart"));
	const FEditSessionCompileResults Reloaded = CompileAll();
	for (const auto& Entry : CompileResults)
	{
		const FString& Blueprint = Entry.first;
		const FString& Before = Entry.second;
		const auto After = Reloaded.find(Blueprint);
		// The dot after the package name keeps /Game/A from matching the Blueprint /Game/AB.AB.
		const bool bAffected = Affected.ContainsByPredicate([&Blueprint](const FString& Package) { return Blueprint.StartsWith(Package + TEXT("."), ESearchCase::CaseSensitive); });
		if (bAffected && (After == Reloaded.end() || !After->second.Equals(Before, ESearchCase::CaseSensitive)))
		{
			Fail(TEXT("a Blueprint compiles differently after the restart"), FString::Printf(TEXT("%s: before: %s; after: %s"), *Blueprint, *Before,
				After == Reloaded.end() ? TEXT("not loaded") : *After->second));
		}
	}
	const FEditSessionModel Loaded = FEditSessionModel::Capture().Only(Affected);
	for (const FEditSessionFactRef& Gone : Saved.Without(Loaded))
	{
		Fail(FString::Printf(TEXT("a saved %s is gone or different after the restart"), *FactKind(Gone.Fact)), Gone.Package + TEXT(": ") + Gone.Fact);
	}
	for (const FEditSessionFactRef& Added : Loaded.Only(Affected).Without(Saved))
	{
		// A package with no facts in the saved model was not loaded before the restart, so there
		// is nothing to compare its facts with.
		if (!Saved.HasPackage(Added.Package))
		{
			continue;
		}
		Fail(FString::Printf(TEXT("a %s appeared after the restart"), *FactKind(Added.Fact)), Added.Package + TEXT(": ") + Added.Fact);
	}
	TArray<FString> Broken;
	EditSessionRules::CheckStructure(Project.LoadedBlueprints(), Broken);
	for (const FString& Failure : Broken)
	{
		Fail(TEXT("a Blueprint with a malformed graph compiles clean"), Failure);
	}
	CheckWidgetTrees();
	CheckAddresses();
}

// Compares exact names both ways, so a package whose name differs only in case between disk and
// registry is reported twice: as not listed and as not on disk.
void FEditSessionRun::CheckRegistryMatchesDisk(const TCHAR* When)
{
	const TArray<FString> OnDisk = Project.PackagesOnDisk();
	const TArray<FString> Listed = Project.PackagesInRegistry();
	// The registry, and the Mac's file system, hold one package where these are two.
	for (int32 Index = 1; Index < OnDisk.Num(); ++Index)
	{
		// Comparing only with earlier entries looks at each pair once.
		for (int32 Other = 0; Other < Index; ++Other)
		{
			if (OnDisk[Index].Equals(OnDisk[Other], ESearchCase::IgnoreCase))
			{
				Fail(TEXT("two packages on disk differ only in letter case"), FString::Printf(TEXT("%s: %s and %s"), When, *OnDisk[Other], *OnDisk[Index]));
			}
		}
	}
	for (const FString& Package : ExactlyIn(OnDisk, Listed))
	{
		Fail(TEXT("the asset registry does not list a package on disk"), FString(When) + TEXT(": ") + Package);
	}
	for (const FString& Package : ExactlyIn(Listed, OnDisk))
	{
		Fail(TEXT("the asset registry lists a package that is not on disk"), FString(When) + TEXT(": ") + Package);
	}
}

// The files on disk must be the ledger's assets and nothing more, apart from redirectors that the
// ledger says were left behind.
void FEditSessionRun::CheckDiskMatchesLedger()
{
	const TArray<FString> OnDisk = Project.PackagesOnDisk();
	TArray<FString> Expected;
	for (const FEditSessionAsset& Asset : Ledger.Assets)
	{
		Expected.Add(Asset.Package);
	}
	for (const FString& Package : ExactlyIn(Expected, OnDisk))
	{
		Fail(TEXT("an asset no tool removed is not on disk"), Package);
	}
	for (const FString& Package : ExactlyIn(OnDisk, Expected))
	{
		const bool bLeftBehind = Ledger.LeftBehind.ContainsByPredicate([&Package](const FString& Left) { return Left.Equals(Package, ESearchCase::CaseSensitive); });
		// Being listed in LeftBehind is not enough: the file must really hold a redirector. A full
		// asset still at the old place is a failure.
		if (!bLeftBehind || !Project.PackageFileClass(Package).Equals(TEXT("ObjectRedirector"), ESearchCase::CaseSensitive))
		{
			Fail(TEXT("a package no tool reported is on disk"), Package + TEXT(" (") + Project.PackageFileClass(Package) + TEXT(")"));
		}
	}
}

// Walks every Widget Blueprint in memory, not just the one a call named, so it also finds trees
// damaged through another Blueprint's call.
void FEditSessionRun::CheckWidgetTrees()
{
	for (TObjectIterator<UWidgetBlueprint> It; It; ++It)
	{
		TArray<FString> Broken;
		if (!It->HasAnyFlags(RF_MirroredGarbage))
		{
			EditSessionRules::CheckWidgetTree(*It, Broken);
		}
		for (const FString& Failure : Broken)
		{
			Fail(TEXT("a widget tree is not a tree"), Failure);
		}
	}
}

// Drops each claim whose Blueprint or graph is not found, or whose address now leads to another
// graph. It must run while the project is still open, since CheckAddresses takes every claim that
// is left as binding.
void FEditSessionRun::KeepLiveAddresses()
{
	// Later calls may rename or delete what an address led to: only the addresses that still hold before the
	// restart must hold after it.
	Ledger.Addresses.RemoveAll([](const FEditSessionAddressClaim& Claim) {
		UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Claim.Package);
		const UEdGraph* Graph = Blueprint ? OrlixAIUtils::FindGraph(Blueprint, Claim.Address) : nullptr;
		return !Graph || !EditSessionRules::GraphIdentity(Graph).Equals(Claim.Identity, ESearchCase::CaseSensitive);
	});
}

// Tells two failures apart: the address finds no graph, or it finds one with another identity than
// the one the claim recorded.
void FEditSessionRun::CheckAddresses()
{
	for (const FEditSessionAddressClaim& Claim : Ledger.Addresses)
	{
		UBlueprint* Blueprint = OrlixAIUtils::FindBlueprint(Claim.Package);
		const UEdGraph* Graph = Blueprint ? OrlixAIUtils::FindGraph(Blueprint, Claim.Address) : nullptr;
		if (!Graph)
		{
			Fail(TEXT("a reported address does not resolve after the restart"), FString::Printf(TEXT("call %d: %s '%s'"), Claim.Call, *Claim.Package, *Claim.Address));
		}
		else if (!EditSessionRules::GraphIdentity(Graph).Equals(Claim.Identity, ESearchCase::CaseSensitive))
		{
			Fail(TEXT("a reported address leads to another object after the restart"), FString::Printf(TEXT("call %d: %s '%s' was %s, now %s"), Claim.Call,
				*Claim.Package, *Claim.Address, *Claim.Identity, *EditSessionRules::GraphIdentity(Graph)));
		}
	}
}

void FEditSessionRun::CheckNumbersAndTimes(const FEditSessionModel& Model)
{
	// The word must stand alone between delimiters: "value N.X=inf" and "(X=nan,Y=0)" match, while
	// "value N.X=info" does not, because a letter follows.
	const FRegexPattern NonFinite(TEXT("(^|[=(,\\s])[-+]?(inf|nan)([),\\s]|$)"), ERegexPatternFlags::CaseInsensitive);
	for (const auto& [Package, Facts] : Model.Packages)
	{
		for (const auto& [Fact, Subjects] : Facts)
		{
			if (Fact.StartsWith(TEXT("value ")) && FRegexMatcher(NonFinite, Fact).FindNext())
			{
				Fail(TEXT("a saved number is not finite"), Package + TEXT(": ") + Fact);
			}
		}
	}
	for (TObjectIterator<UAnimSequenceBase> It; It; ++It)
	{
		const float Length = It->GetPlayLength();
		// Animations outside /Game/ do not belong to the project, and garbage ones are on their
		// way out.
		if (It->HasAnyFlags(RF_MirroredGarbage) || !It->GetOutermost()->GetName().StartsWith(TEXT("/Game/")))
		{
			continue;
		}
		for (const FAnimNotifyEvent& Notify : It->Notifies)
		{
			// Written as the negation of the valid range because every comparison with NaN is
			// false: a NaN time fails here, while a test for below zero or above the length would
			// let it through. Both ends of the range are valid.
			if (!(Notify.GetTime() >= 0.f && Notify.GetTime() <= Length))
			{
				Fail(TEXT("an animation holds a time outside its length"), FString::Printf(TEXT("%s: notify %s at %g of %g"), *It->GetPathName(),
					*Notify.NotifyName.ToString(), Notify.GetTime(), Length));
			}
		}
		const UAnimMontage* Montage = Cast<UAnimMontage>(*It);
		// For an animation that is not a montage the list is empty and the loop does nothing.
		for (const FCompositeSection& Section : Montage ? Montage->CompositeSections : TArray<FCompositeSection>())
		{
			if (!(Section.GetTime() >= 0.f && Section.GetTime() <= Length))
			{
				Fail(TEXT("an animation holds a time outside its length"), FString::Printf(TEXT("%s: section %s at %g of %g"), *It->GetPathName(),
					*Section.SectionName.ToString(), Section.GetTime(), Length));
			}
		}
	}
}
