/*
 * Exercises the steps that turn node text written with placeholder tokens into text ready for
 * import: tokens become GUIDs, pin records are validated, links to unknown nodes are dropped and
 * short macro references are filled in. The first tests call one step at a time, while two later
 * ones run PrepareT3DForImport, which chains steps and also returns a parsed reading of its
 * result. Steps hand back a new string, fill out parameters or edit the string in place, so
 * table-driven tests give each row its own copy. Tests that need a graph or engine assets call
 * LoadEditorModules before anything else.
 */
#include "AssetTestUtils.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "GraphTools/OrlixAIT3DRecord.h"
#include "Internationalization/Regex.h"
#include "LogCapture.h"
#include "Misc/Guid.h"
#include "OrlixAIModule.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include <gtest/gtest.h>

namespace
{
	class ImportPreparationTest : public testing::Test
	{
	protected:
		/** The preparation steps use no module state. */
		const FOrlixAIModule Prep{};
	};

	/** The value after Key up to the next blank, comma or parenthesis. */
	FString ValueAfter(const FString& Text, const TCHAR* Key)
	{
		// Find ignores case and takes the first occurrence, so a key must not turn up earlier in
		// the text. Keys such as "A=" qualify here because a GUID in digits holds no equals sign.
		const int32 At = Text.Find(Key);
		if (At == INDEX_NONE)
		{
			// A missing key yields an empty string, which IsDigitsGuid then refuses for its
			// length, so the caller's expectation fails instead of the helper.
			return FString();
		}
		int32 End = At + FCString::Strlen(Key);
		// Quotes do not end a value. For "A=" at index 0 followed by 32 digits and a blank, End
		// runs from 2 to 34 and the result is the 32 characters from index 2.
		while (End < Text.Len() && !FChar::IsWhitespace(Text[End]) && Text[End] != TEXT(',') && Text[End] != TEXT(')'))
		{
			++End;
		}
		return Text.Mid(At + FCString::Strlen(Key), End - At - FCString::Strlen(Key));
	}

	bool IsDigitsGuid(const FString& Text)
	{
		FGuid Guid;
		// IsValid is needed besides the parse: 32 zeros parse well but are the GUID that counts as
		// unset.
		return Text.Len() == 32 && FGuid::ParseExact(Text, EGuidFormats::Digits, Guid) && Guid.IsValid() && Text == Text.ToUpper();
	}

	// One node whose two pins link to each other. LINK_Exec and LINK_Then each stand once as a
	// PinId and once in the other pin's LinkedTo, so the text passes validation only if both
	// places receive the same GUID. It also mixes an unquoted PinName with a quoted one and leaves
	// a parenthesis open inside a quoted tooltip, which must not upset the balance count.
	const TCHAR* const ModelNodeText = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CallFunction Name=\"K2Node_CallFunction_7\"\n")
		TEXT("   FunctionReference=(MemberParent=\"/Script/Engine.KismetSystemLibrary\",MemberName=\"PrintString\")\n")
		TEXT("   NodeGuid=GUID_Print\n")
		TEXT("   CustomProperties Pin (PinId=LINK_Exec,PinName=execute,Direction=\"EGPD_Input\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallFunction_7 LINK_Then,))\n")
		TEXT("   CustomProperties Pin (PinId=LINK_Then,PinName=\"then\",Direction=\"EGPD_Output\",PinToolTip=\"Runs (after\",PinType.PinCategory=\"exec\",LinkedTo=(K2Node_CallFunction_7 LINK_Exec,))\n")
		TEXT("End Object\n");
}

TEST_F(ImportPreparationTest, EachTokenGetsOneFreshGuidWhateverItsCase)
{
	// LINK_A begins LINK_AB on purpose. Replacing LINK_A wherever it occurs would turn the second
	// token into a GUID followed by "B", 33 characters, and the check on B would fail.
	const FString Resolved = Prep.ResolvePlaceholders(TEXT("A=LINK_A B=LINK_AB C=link_a D=LINK_a E=xID_in_word"));
	const FString A = ValueAfter(Resolved, TEXT("A="));
	const FString B = ValueAfter(Resolved, TEXT("B="));
	EXPECT_TRUE(IsDigitsGuid(A)) << TCHAR_TO_UTF8(*Resolved);
	EXPECT_TRUE(IsDigitsGuid(B));
	EXPECT_NE(A, B) << "a token that begins another is replaced only as a whole";
	EXPECT_EQ(ValueAfter(Resolved, TEXT("C=")), TEXT("link_a")) << "a lower-case prefix makes no token";
	EXPECT_EQ(ValueAfter(Resolved, TEXT("D=")), A) << "tokens differing only in case share one GUID";
	// The key takes in the "x", so only what replaced ID_in_word is measured; the letter before
	// the token has to survive in front of the GUID.
	EXPECT_TRUE(IsDigitsGuid(ValueAfter(Resolved, TEXT("E=x")))) << "a token may stand inside a word";

	const FString Plain = TEXT("Begin Object Name=\"K2Node_0\"\nEnd Object\n");
	EXPECT_EQ(Prep.ResolvePlaceholders(Plain), Plain);
	// Tokens are shared within one call only. Text whose pins refer to each other therefore has to
	// be resolved in one piece, or the same token would get two GUIDs.
	EXPECT_NE(Prep.ResolvePlaceholders(TEXT("LINK_A")), Prep.ResolvePlaceholders(TEXT("LINK_A"))) << "every call draws new GUIDs";
}

TEST_F(ImportPreparationTest, TokensAreFoundWhereTheirPatternMatches)
{
	// The pattern the tokens follow, matched by the regex engine, against the import's own scan of the text.
	const FRegexPattern Pattern(TEXT("(LINK_|GUID_|NODEREF_|ID_)[A-Za-z0-9_]+"));
	// Rows probe where a token starts and ends. "PID_7" holds the token ID_7 and keeps its "P";
	// "LINK_LINK_x" is a single token, since the second prefix consists of token characters; in
	// "GUIDID_y" the first prefix breaks off for want of an underscore and ID_y is found at index
	// 4.
	const struct
	{
		const TCHAR* Text;
		const char* Why;
	} Cases[] = {
		{TEXT("PinId=LINK_1,LinkedTo=(K2Node_0 LINK_2,)"), "tokens between separators"},
		{TEXT("xLINK_a PID_7 GUID_ NODEREF_- ID_"), "inside words; prefixes with nothing after them"},
		{TEXT("LINK_LINK_x GUIDID_y NODEREF_ID_z"), "a prefix inside a token, a prefix after a broken one"},
		{TEXT("LINK_\u00e9 ID_a\u00e9b LINK_\U0001F600 link_a Link_a"), "non-ASCII letters end a token; lower case makes none"},
		{TEXT("ID_a_9_Z LINK_"), "digits and underscores, a prefix at the very end"},
		{TEXT("UID_a QGUID_b NODEREFID_c LINKID_d _e __ID__ GUI_f"), "prefixes ending other words, underscores after no prefix"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		const FString Text = Case.Text;
		const FString Resolved = Prep.ResolvePlaceholders(Text);
		FRegexMatcher Matcher(Pattern, Text);
		// FString keys in a TMap ignore case, which agrees with the rule that tokens differing
		// only in case share one GUID.
		TMap<FString, FString> Guids;
		// Copied is the end of the last token in Text, and Offset is how much longer the resolved
		// text has grown up to there, so a source index plus Offset is the matching index in
		// Resolved. In the first row LINK_1 covers 6 to 12 and makes Offset 26; LINK_2 begins at
		// 32, so its GUID is expected at 58.
		int32 Copied = 0;
		int32 Offset = 0;
		while (Matcher.FindNext())
		{
			const int32 Begin = Matcher.GetMatchBeginning();
			const int32 End = Matcher.GetMatchEnding();
			// The stretch between two tokens must be carried over unchanged. It is compared before
			// Offset takes in the current token, because it lies in front of it.
			EXPECT_EQ(Resolved.Mid(Copied + Offset, Begin - Copied), Text.Mid(Copied, Begin - Copied));
			const FString Guid = Resolved.Mid(Begin + Offset, 32);
			EXPECT_TRUE(IsDigitsGuid(Guid)) << TCHAR_TO_UTF8(*Resolved);
			const FString Token = Text.Mid(Begin, End - Begin);
			// FindOrAdd stores the GUID at a token's first sight and returns the stored one later,
			// so the comparison bites only when a token is repeated.
			EXPECT_EQ(Guids.FindOrAdd(Token, Guid), Guid) << TCHAR_TO_UTF8(*Token);
			Offset += 32 - (End - Begin);
			Copied = End;
		}
		// The tail behind the last token is compared too, which is the whole text for a row
		// without matches. A token replaced by the import but not matched by the pattern shows up
		// here or in the stretches above.
		EXPECT_EQ(Resolved.Mid(Copied + Offset), Text.Mid(Copied));
		EXPECT_EQ(Resolved.Len(), Text.Len() + Offset);
	}
}

TEST_F(ImportPreparationTest, ValidationAcceptsWellFormedTextAndNamesTheFirstProblem)
{
	// Tokens have to be resolved before validation, which refuses any left over, as the first row
	// below shows.
	const FString Good = Prep.ResolvePlaceholders(ModelNodeText);
	FString Error;
	// With a null graph, only pins defined in the text itself can be link targets.
	EXPECT_TRUE(Prep.ValidateT3DForImport(Good, nullptr, Error)) << TCHAR_TO_UTF8(*Error);

	const FString Later = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	const FString Unknown = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	const FString Id = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	// Message is just the beginning of the expected error. The parenthesis rows stop at "PinId="
	// because the record is quoted in the message and its GUID differs on each run. In the
	// escaped-quote row the name reads a\") with the backslash keeping the string open, so the
	// only closing parenthesis is part of the value and the record never closes.
	const struct
	{
		FString Text;
		FString Message;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("NodeGuid=GUID_LEFTOVER\n"), TEXT("T3D contains an unresolved placeholder 'GUID_LEFTOVER'."), TEXT("a placeholder left over")},
		{FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\""), *Id), TEXT("Unbalanced parentheses in pin record: CustomProperties Pin (PinId="), TEXT("closing parenthesis missing")},
		{FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\"))"), *Id), TEXT("Unbalanced parentheses in pin record: CustomProperties Pin (PinId="), TEXT("one closing parenthesis too many")},
		{FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\\\")\""), *Id), TEXT("Unbalanced parentheses in pin record: CustomProperties Pin (PinId="),
			TEXT("the closing parenthesis stands inside the quotes, after an escaped quote")},
		{TEXT("CustomProperties Pin (PinId=notaguid,PinName=\"a\")"), TEXT("Pin record has a missing or invalid PinId ('notaguid'): CustomProperties Pin"), TEXT("a PinId that is no GUID")},
		{TEXT("CustomProperties Pin (PinId=00000000000000000000000000000000,PinName=\"a\")"), TEXT("Pin record has a missing or invalid PinId ('00000000000000000000000000000000')"), TEXT("an all-zero PinId")},
		{FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"\",Direction=\"EGPD_Input\")"), *Id), TEXT("Pin record is missing a non-empty PinName=\"...\": "), TEXT("an empty PinName")},
		{FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\",LinkedTo=(K2Node_X %s,))"), *Id, *Unknown),
			FString::Printf(TEXT("LinkedTo references PinId '%s' which is not defined in this write call"), *Unknown), TEXT("a link to a pin nobody has")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		FString CaseError;
		EXPECT_FALSE(Prep.ValidateT3DForImport(Case.Text, nullptr, CaseError));
		EXPECT_TRUE(CaseError.StartsWith(Case.Message)) << TCHAR_TO_UTF8(*CaseError);
	}
	// The first record links to Later, which only the second one defines. Links can therefore be
	// judged only once the PinIds of the whole text are known; checking record by record would
	// refuse this text. The second record also shows that PinName may go without quotes.
	const FString Forward = FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\",LinkedTo=(K2Node_Y %s,))\nCustomProperties Pin (PinId=%s,PinName=b)\n"), *Id, *Later, *Later);
	EXPECT_TRUE(Prep.ValidateT3DForImport(Forward, nullptr, Error)) << "a link to a pin whose record comes later: " << TCHAR_TO_UTF8(*Error);
	// The tooltip value is a parenthesis and two backslashes. These must be read as one escaped
	// backslash, so that the next quote ends the value and the last parenthesis closes the record;
	// taking the second backslash as an escape for the quote would leave the record open.
	const FString QuotedParentheses = FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\\\"(\",PinToolTip=\")\\\\\")\n"), *Id);
	EXPECT_TRUE(Prep.ValidateT3DForImport(QuotedParentheses, nullptr, Error)) << "parentheses inside quotes do not count: " << TCHAR_TO_UTF8(*Error);
}

TEST_F(ImportPreparationTest, LinksMayTargetPinsOfTheGraph)
{
	LoadEditorModules();
	FScopedTestProject Project;
	UBlueprint* Blueprint = MakeTestBlueprint(TEXT("/Game/Prep/BP_Prep"), AActor::StaticClass());
	UEdGraph* Graph = Blueprint->UbergraphPages[0];
	UEdGraphPin* Existing = nullptr;
	for (UEdGraphNode* Node : Graph->Nodes)
	{
		// Keeps the first pin met and passes over nodes that have none, so the test does not
		// depend on which nodes a new Blueprint starts with.
		Existing = Existing ? Existing : (Node->Pins.IsEmpty() ? nullptr : Node->Pins[0]);
	}
	ASSERT_NE(Existing, nullptr);
	// The target id is written with hyphens, unlike the record's own PinId, so a match needs the
	// ids compared as GUIDs and not as strings.
	const FString Text = FString::Printf(TEXT("CustomProperties Pin (PinId=%s,PinName=\"a\",LinkedTo=(%s %s,))"), *FGuid::NewGuid().ToString(EGuidFormats::Digits),
		*Existing->GetOwningNode()->GetName(), *Existing->PinId.ToString(EGuidFormats::DigitsWithHyphens));
	FString Error;
	EXPECT_TRUE(Prep.ValidateT3DForImport(Text, Graph, Error)) << TCHAR_TO_UTF8(*Error);
	// The same text fails without the graph, which proves that the success above came from looking
	// up the graph's pins.
	EXPECT_FALSE(Prep.ValidateT3DForImport(Text, nullptr, Error));
}

TEST_F(ImportPreparationTest, LinksToNodesNeitherInTheTextNorInTheGraphAreDroppedAndNothingElseChanges)
{
	LoadEditorModules();
	FScopedTestProject Project;
	UEdGraph* Graph = MakeTestBlueprint(TEXT("/Game/Prep/BP_Drop"), AActor::StaticClass())->UbergraphPages[0];
	ASSERT_FALSE(Graph->Nodes.IsEmpty());
	const FString InGraph = Graph->Nodes[0]->GetName();
	// One id serves for all links, and the records carry a PinId that is no GUID: this step
	// decides by node name alone and leaves the ids to validation.
	const FString Id = TEXT("0123456789ABCDEF0123456789ABCDEF");
	const auto Block = [](const FString& Name, const FString& Records)
	{
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"%s\"\n%sEnd Object\n"), *Name, *Records);
	};
	// Links brings its own trailing comma, so an empty string gives exactly the record expected
	// once the whole LinkedTo field has been removed.
	const auto Record = [](const FString& Links) { return FString::Printf(TEXT("   CustomProperties Pin (PinId=AB12,PinName=\"then\",%sbHidden=False,)\n"), *Links); };
	// Dropped counts links, not fields: removing Gone and Lost gives 2 although one field
	// disappears. In the first row B is known only from a later block and the graph's node only
	// from Graph, so the search has to cover both. The last row spells the graph's node in lower
	// case with extra blanks; it still counts as known, and its spacing is not tidied.
	const struct
	{
		FString Text;
		FString Expected;
		int32 Dropped;
		const char* Why;
	} Cases[] = {
		{Block(TEXT("A"), Record(FString::Printf(TEXT("LinkedTo=(B %s,Gone %s,%s %s,),"), *Id, *Id, *InGraph, *Id))) + Block(TEXT("B"), FString()),
			Block(TEXT("A"), Record(FString::Printf(TEXT("LinkedTo=(B %s,%s %s,),"), *Id, *InGraph, *Id))) + Block(TEXT("B"), FString()), 1,
			"links to a block of the text and to a node of the graph stay"},
		{Block(TEXT("A"), Record(FString::Printf(TEXT("LinkedTo=(Gone %s,Lost %s,),"), *Id, *Id))), Block(TEXT("A"), Record(FString())), 2,
			"a list left empty goes with its field"},
		{Block(TEXT("A"), Block(TEXT("Inner"), FString()) + Record(FString::Printf(TEXT("DefaultValue=\"LinkedTo=(Gone %s,)\",LinkedTo=(Inner %s,),"), *Id, *Id))),
			Block(TEXT("A"), Block(TEXT("Inner"), FString()) + Record(FString::Printf(TEXT("DefaultValue=\"LinkedTo=(Gone %s,)\",LinkedTo=(Inner %s,),"), *Id, *Id))), 0,
			"a nested block counts, and text inside a quoted value is no link"},
		{Block(TEXT("A"), Record(FString::Printf(TEXT("LinkedTo=( %s  %s ,),"), *InGraph.ToLower(), *Id))),
			Block(TEXT("A"), Record(FString::Printf(TEXT("LinkedTo=( %s  %s ,),"), *InGraph.ToLower(), *Id))), 0, "a text without such links stays as it is, byte for byte"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Why);
		// The step edits its argument in place, and the table is const, so it gets a copy.
		FString Text = Case.Text;
		EXPECT_EQ(Prep.DropLinksToUnknownNodes(Text, Graph), Case.Dropped);
		EXPECT_EQ(Text, Case.Expected);
	}
}

TEST_F(ImportPreparationTest, ThePreparationsReadingIsOfTheTextItReturnsAfterLinksWereDropped)
{
	LoadEditorModules();
	FScopedTestProject Project;
	UEdGraph* Graph = MakeTestBlueprint(TEXT("/Game/Prep/BP_Reading"), AActor::StaticClass())->UbergraphPages[0];
	// The first record loses a link, which moves every record after it: the wiring must not get the places of before.
	const FString Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"A\"\n")
		TEXT("   NodeGuid=GUID_A\n")
		TEXT("   CustomProperties Pin (PinId=LINK_A1,PinName=\"then\",LinkedTo=(Gone LINK_X,B LINK_B1,),)\n")
		TEXT("   CustomProperties Pin (PinId=LINK_A2,PinName=\"else\",LinkedTo=(B LINK_B2,),)\n")
		TEXT("End Object\n")
		TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"B\"\n")
		TEXT("   CustomProperties Pin (PinId=LINK_B1,PinName=\"execute\",LinkedTo=(A LINK_A1,),)\n")
		TEXT("   CustomProperties Pin (PinId=LINK_B2,PinName=\"Condition\",LinkedTo=(A LINK_A2,),)\n")
		TEXT("End Object\n");
	FString Resolved;
	OrlixAIT3DRecord::FImportText Read;
	int32 NumDropped = 0;
	FString Error;
	ASSERT_TRUE(Prep.PrepareT3DForImport(Text, Graph, Resolved, Read, NumDropped, Error)) << TCHAR_TO_UTF8(*Error);
	EXPECT_EQ(NumDropped, 1);
	// A second reading of the returned text is the yardstick. Positions taken before the link was
	// cut would show a wrong Start from the second record on.
	const OrlixAIT3DRecord::FImportText Fresh = OrlixAIT3DRecord::ReadImportText(Resolved);
	// These counts are asserted, not just expected, because the loop below indexes both arrays
	// with the same Index.
	ASSERT_EQ(Read.PinRecords.Num(), 4);
	ASSERT_EQ(Fresh.PinRecords.Num(), Read.PinRecords.Num());
	for (int32 Index = 0; Index < Read.PinRecords.Num(); ++Index)
	{
		SCOPED_TRACE(Index);
		const OrlixAIT3DRecord::FImportPinRecord& Record = Read.PinRecords[Index];
		EXPECT_EQ(Record.Start, Fresh.PinRecords[Index].Start);
		EXPECT_EQ(Record.Len, Fresh.PinRecords[Index].Len);
		EXPECT_EQ(Record.PinId, Fresh.PinRecords[Index].PinId);
		EXPECT_EQ(Record.Links, Fresh.PinRecords[Index].Links);
		ASSERT_EQ(Record.Links.Num(), 1) << "the link to the node that is nowhere is gone from the reading too";
		// Records 0 and 1 stand in block A and link to B, records 2 and 3 the other way round, so
		// each surviving link has a known node name as its Key.
		EXPECT_TRUE(Record.Links[0].Key.Equals(Index < 2 ? TEXT("B") : TEXT("A"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Record.Links[0].Key);
	}
	ASSERT_EQ(Read.Blocks.Num(), 2);
	// A valid GUID here means the reading was made after GUID_A had been replaced, since the token
	// itself is no GUID.
	EXPECT_TRUE(Read.Blocks[0].NodeGuid.IsValid());
	EXPECT_EQ(Read.Blocks[0].NodeGuid, Fresh.Blocks[0].NodeGuid);
}

TEST_F(ImportPreparationTest, IncompleteMacroReferencesAreCompletedFromTheStandardLibraries)
{
	LoadEditorModules();
	// All three fields are filled in here. The rows to be rewritten each lack something: the other
	// two fields altogether, a GraphBlueprint that is None, or a GraphGuid of zeros.
	const FString Complete = TEXT("MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/X.X:Y'\",GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/X.X'\",GraphGuid=6C8332046F084122ADE63DC0DC45F462)");
	// The four rewritten rows must all arrive at the same Expected text, however the macro was
	// named. An unknown macro is no error: its reference stays as it was and the count is 0.
	const struct
	{
		FString Reference;
		bool bRewritten;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("MacroGraphReference=(MacroGraph=\"ForEachLoop\")"), true, TEXT("a bare quoted name")},
		{TEXT("MacroGraphReference=(MacroGraph=/Engine/EditorBlueprintResources/StandardMacros.foreachloop)"), true, TEXT("a path ending in .Name, any case")},
		{TEXT("MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop'\",GraphBlueprint=None,GraphGuid=6C8332046F084122ADE63DC0DC45F462)"), true, TEXT("GraphBlueprint None")},
		{TEXT("MacroGraphReference=(MacroGraph=\"ForEachLoop\",GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\",GraphGuid=00000000000000000000000000000000)"), true, TEXT("an all-zero GraphGuid")},
		{Complete, false, TEXT("a complete reference stays byte for byte")},
		{TEXT("MacroGraphReference=(MacroGraph=\"NoSuchMacro\")"), false, TEXT("a macro no library holds")},
	};
	// The completed reference carries the library graph's own GUID, whatever the engine content was built with.
	const UEdGraph* ForEachLoop = LoadObject<UEdGraph>(nullptr, TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop"));
	ASSERT_NE(ForEachLoop, nullptr);
	const FString Expected = TEXT("MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:ForEachLoop'\",")
		TEXT("GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\",GraphGuid=")
		+ ForEachLoop->GraphGuid.ToString(EGuidFormats::Digits) + TEXT(")");
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		// The class name in the first line matters: text that names no macro-instance node is left
		// alone, so the bare reference would not be completed.
		const FString Original = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MacroInstance Name=\"K2Node_MacroInstance_0\"\n   ") + Case.Reference + TEXT("\nEnd Object\n");
		FString Text = Original;
		EXPECT_EQ(Prep.CompleteMacroReferences(Text), Case.bRewritten ? 1 : 0);
		// Replacing only the reference in Original also checks that the lines around it were not
		// touched.
		EXPECT_EQ(Text, Case.bRewritten ? Original.Replace(*Case.Reference, *Expected, ESearchCase::CaseSensitive) : Original);
	}

	FString NoMacroNode = TEXT("MacroGraphReference=(MacroGraph=\"ForEachLoop\")");
	FLogCapture Log;
	EXPECT_EQ(Prep.CompleteMacroReferences(NoMacroNode), 0) << "without a macro-instance node nothing is touched";
	// The third reference has no closing parenthesis, so its end cannot be found. The two before
	// it are already rewritten by then and are what the return value and the log line count.
	FString Two = TEXT("K2Node_MacroInstance MacroGraphReference=(MacroGraph=\"ForLoop\") MacroGraphReference=(MacroGraph=\"WhileLoop\") MacroGraphReference=(MacroGraph=\"DoOnce\"");
	EXPECT_EQ(Prep.CompleteMacroReferences(Two), 2) << "an unclosed reference stops the scan, earlier rewrites stay";
	EXPECT_FALSE(Two.Contains(TEXT("(MacroGraph=\"ForLoop\")")));
	EXPECT_EQ(Log.Count(ELogVerbosity::Log, TEXT("CompleteMacroReferences: completed 2 macro reference(s)")), 1);
}

TEST_F(ImportPreparationTest, ThePreparationCompletesMacroReferencesOnlyInTextThatNamesAMacroInstanceNode)
{
	LoadEditorModules();
	FScopedTestProject Project;
	UEdGraph* Graph = MakeTestBlueprint(TEXT("/Game/Prep/BP_Macros"), AActor::StaticClass())->UbergraphPages[0];
	// The third row fixes an order: macro completion has to judge the text after tokens are
	// resolved, because before that the NODEREF_ token contains the class name it looks for. The
	// fourth row's name departs from that class name only near its end.
	const struct
	{
		const TCHAR* Class;
		const TCHAR* Name;
		bool bCompleted;
		const TCHAR* Reason;
	} Cases[] = {
		{TEXT("K2Node_MacroInstance"), TEXT("K2Node_MacroInstance_0"), true, TEXT("the class and name the editor writes")},
		{TEXT("k2node_macroinstance"), TEXT("Loop"), true, TEXT("the class in any case, the node named otherwise")},
		{TEXT("K2Node_CallFunction"), TEXT("NODEREF_K2Node_MacroInstance_0"), false, TEXT("the name only inside a token, which becomes a GUID")},
		{TEXT("K2Node_CallFunction"), TEXT("K2Node_MacroInstanz_0"), false, TEXT("no macro-instance node")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Reason));
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.%s Name=\"%s\"\n")
												 TEXT("   MacroGraphReference=(MacroGraph=\"ForEachLoop\")\n")
												 TEXT("   NodeGuid=GUID_Node\n")
												 TEXT("   CustomProperties Pin (PinId=LINK_Exec,PinName=\"execute\",)\n")
												 TEXT("End Object\n"),
			Case.Class, Case.Name);
		FString Resolved;
		OrlixAIT3DRecord::FImportText Read;
		int32 NumDropped = 0;
		FString Error;
		// Preparation succeeds in all four rows; a macro reference left incomplete does not make
		// it fail.
		ASSERT_TRUE(Prep.PrepareT3DForImport(Text, Graph, Resolved, Read, NumDropped, Error)) << TCHAR_TO_UTF8(*Error);
		EXPECT_EQ(Resolved.Contains(TEXT("GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\""), ESearchCase::CaseSensitive),
			Case.bCompleted)
			<< TCHAR_TO_UTF8(*Resolved);
		// Checked along with the line above so that a completed row has lost its short form and
		// the other rows still have it unchanged.
		EXPECT_EQ(Resolved.Contains(TEXT("MacroGraphReference=(MacroGraph=\"ForEachLoop\")"), ESearchCase::CaseSensitive), !Case.bCompleted);
	}
}
