/*
 * Checks which characters count as hidden, how a refusal describes them, and that requests
 * carrying them leave no trace in the project. Two tests call OrlixAINameCheck directly; the
 * fixture test sends a table of requests to the tools through ExpectRefusals, then loads the
 * targeted assets again and looks for the names a shortened or partly applied request would have
 * left. The file time of BP_Door has to be read before the requests run, as it is compared
 * afterwards.
 */
#include "SampleProjectToolTest.h"

#include "Animation/AnimMontage.h"
#include "Engine/Blueprint.h"
#include "Engine/SimpleConstructionScript.h"
#include "HAL/FileManager.h"
#include "OrlixAINameCheck.h"
#include "StringPrinters.h"
#include "WidgetBlueprint.h"

// Every tool that creates a name refuses one holding a character that hides what it reads as (a NUL that cuts the
// name short, a control character, a text-direction override, a zero-width character) with INVALID_NAME, and
// creates nothing; the lookup of a node by name never matches a blank name.
namespace
{
	class NameCheckTest : public FSampleProjectToolTest
	{
	protected:
		// Gives the time stamp of a package's file on disk; the same value before and after a
		// request means the file was not rewritten.
		FDateTime FileTime(const TCHAR* Package) const { return IFileManager::Get().GetTimeStamp(*Project.PackageFile(Package)); }
	};

	// The ending shared by the expected INVALID_NAME messages. It starts with a semicolon because
	// it is joined straight onto the position, and it has to match the checker's wording exactly.
	const FString Rule = TEXT("; names may not hold control characters, text-direction marks or zero-width characters");
}

TEST(NameCheck, HidesExactlyTheControlDirectionAndZeroWidthCharacters)
{
	// Listed one by one so that neighbours count as visible: U+2065, just before the isolates,
	// must not be reported as hidden.
	const TSet<uint32> Direction = {0x061C, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069};
	const TSet<uint32> ZeroWidth = {0x200B, 0x200C, 0x200D, 0x2060, 0xFEFF};
	// Code is wider than 16 bits on purpose: a 16-bit counter would wrap from 0xFFFF to 0 and the
	// loop would never end.
	for (uint32 Code = 0; Code <= 0xFFFF; ++Code)
	{
		// Covers U+0000 to U+001F, so tab and line feed too, and U+007F to U+009F. The plain space
		// U+0020 and the no-break space U+00A0 fall just outside.
		const bool bControl = Code < 0x20 || (Code >= 0x7F && Code <= 0x9F);
		const bool bExpected = bControl || Direction.Contains(Code) || ZeroWidth.Contains(Code);
		// An assert stops at the first wrong code point instead of printing up to 65536 failures.
		ASSERT_EQ(OrlixAINameCheck::IsHiddenCharacter(static_cast<TCHAR>(Code)), bExpected) << "U+" << std::hex << Code;
	}
}

TEST(NameCheck, NamesTheFirstHiddenCharacterAndShowsEveryOneEscaped)
{
	// Built piece by piece, since a literal with a NUL inside would end there when converted. The
	// length is 3 + 1 + 2 + 1 + 2 = 9, with the NUL at index 3 and U+202E at index 6.
	FString Name = TEXT("Bad");
	Name.AppendChar(TCHAR(0));
	Name += TEXT("Na");
	Name.AppendChar(TCHAR(0x202E));
	Name += TEXT("me");
	EXPECT_EQ(Name.Len(), 9) << "the NUL is one of the name's characters";
	// Positions count from 0, and only the first hidden character is named with its position; the
	// second shows up just as an escape inside the quoted name.
	EXPECT_EQ(OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("variable name")),
		TEXT("Invalid variable name 'Bad\\u0000Na\\u202Eme': it holds U+0000 at position 3") + Rule);
	// An empty result means the name is accepted.
	EXPECT_EQ(OrlixAINameCheck::WhyNameIsRefused(TEXT("Plain Name_1 \u00E9"), TEXT("variable name")), TEXT("")) << "spaces and letters beyond ASCII are the engine's to judge";
}

TEST_F(NameCheckTest, EveryToolThatCreatesANameRefusesHiddenCharacters)
{
	const FDateTime DoorTime = FileTime(TEXT("/Game/Blueprints/BP_Door"));
	const FToolRefusalCase Cases[] = {
		{"a variable cut short at a NUL", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_variable", "name": "Bad\u0000Name", "type": "int"}]})"), true,
			TEXT("INVALID_NAME"), TEXT("Invalid variable name 'Bad\\u0000Name': it holds U+0000 at position 3") + Rule},
		{"a function that reads backwards", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_function", "name": "Open\u202Eevil"}]})"), true, TEXT("INVALID_NAME"),
			TEXT("Invalid function name 'Open\\u202Eevil': it holds U+202E at position 4") + Rule},
		{"a macro with DEL", "manage_blueprint", TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_macro", "name": "Mac\u007F"}]})"),
			true, TEXT("INVALID_NAME"), TEXT("Invalid macro name 'Mac\\u007F': it holds U+007F at position 3") + Rule},
		{"an event with a zero-width space", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_custom_event", "name": "On\u200BHit"}]})"), true, TEXT("INVALID_NAME"),
			TEXT("Invalid event name 'On\\u200BHit': it holds U+200B at position 2") + Rule},
		{"a dispatcher with a C1 control", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_event_dispatcher", "name": "\u0085Fire"}]})"), true,
			TEXT("INVALID_NAME"), TEXT("Invalid event dispatcher name '\\u0085Fire': it holds U+0085 at position 0") + Rule},
		{"a parameter with a bell", "manage_blueprint",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_function", "name": "Ring", "inputs": [{"name": "A\u0007", "type": "int"}]}]})"),
			true, TEXT("INVALID_NAME"), TEXT("Invalid parameter name 'A\\u0007': it holds U+0007 at position 1") + Rule},
		{"a component with a direction isolate", "manage_components",
			TEXT(R"({"blueprint": "/Game/Blueprints/BP_Hero", "operations": [{"action": "add_component", "class": "SceneComponent", "name": "Pivot\u2066"}]})"), true,
			TEXT("INVALID_NAME"), TEXT("Invalid component name 'Pivot\\u2066': it holds U+2066 at position 5") + Rule},
		{"a widget with a byte-order mark", "edit_widget",
			TEXT(R"({"widget": "WBP_HUD", "operations": [{"action": "add_widget", "class": "TextBlock", "name": "Label\uFEFF"}]})"), true, TEXT("INVALID_NAME"),
			TEXT("Invalid widget name 'Label\\uFEFF': it holds U+FEFF at position 5") + Rule},
		{"a state with a zero-width joiner", "manage_state_machine",
			TEXT(R"({"blueprint": "/Game/Characters/ABP_Hero", "state_machine": "AnimGraph/Locomotion", "operations": [{"action": "add_state", "name": "Idle\u200D2"}]})"), true,
			TEXT("INVALID_NAME"), TEXT("Invalid name 'Idle\\u200D2': it holds U+200D at position 4") + Rule},
		{"a montage section with a tab", "manage_animation",
			TEXT(R"({"asset": "/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash", "operations": [{"action": "add_section", "name": "Late\tPart", "start_time": 0.1}]})"), true,
			TEXT("INVALID_NAME"), TEXT("Invalid section name 'Late\\u0009Part': it holds U+0009 at position 4") + Rule},
		{"a notify cut short at a NUL", "manage_animation",
			TEXT(R"({"asset": "/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash", "operations": [{"action": "add_notify", "name": "Step\u0000", "time": 0.1}]})"), true,
			TEXT("INVALID_NAME"), TEXT("Invalid notify name 'Step\\u0000': it holds U+0000 at position 4") + Rule},
		{"an asset whose name a NUL would end, not its path", "create_asset",
			TEXT(R"({"asset_type": "Material", "name": "M_Bad\u0000", "path": "/Game/New"})"), false, TEXT("INVALID_NAME"),
			TEXT("Invalid asset name 'M_Bad\\u0000': it holds U+0000 at position 5") + Rule},
		{"a node name that is only a NUL", "insert_node", TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "node": "\u0000"})"), false, TEXT("INVALID_NAME"),
			TEXT("Invalid node name '\\u0000': it holds U+0000 at position 0") + Rule},
		{"a blank node name, which every menu name would begin with", "insert_node", TEXT(R"({"blueprint": "/Game/Blueprints/BP_Door", "node": " "})"), false,
			TEXT("MISSING_FIELD"), TEXT("'node' holds only white space; give the node's menu name, e.g. \"Branch\"")},
	};
	ExpectRefusals(TConstArrayView<FToolRefusalCase>(Cases, UE_ARRAY_COUNT(Cases)));

	// What is on disk now is what the tools left.
	UnloadTestPackage(TEXT("/Game/Blueprints/BP_Hero"));
	// With the package unloaded first, this load reads the file and not an object still in memory.
	const UBlueprint* Hero = LoadObject<UBlueprint>(nullptr, TEXT("/Game/Blueprints/BP_Hero.BP_Hero"));
	ASSERT_NE(Hero, nullptr);
	// Event dispatchers are stored as member variables too, so this one list serves both the
	// add_variable and the add_event_dispatcher rows.
	for (const FBPVariableDescription& Variable : Hero->NewVariables)
	{
		// A prefix test catches the name cut at the NUL as well as the whole one, and matching
		// case keeps names that merely begin with "bad" out of it.
		EXPECT_FALSE(Variable.VarName.ToString().StartsWith(TEXT("Bad"), ESearchCase::CaseSensitive)) << "no variable named by the text before the NUL";
		EXPECT_FALSE(Variable.VarName.ToString().StartsWith(TEXT("\u0085Fire"), ESearchCase::CaseSensitive));
	}
	TArray<UEdGraph*> Graphs;
	Hero->GetAllGraphs(Graphs);
	// A function or macro has a graph bearing its name, so a leftover would show up here. "Ring"
	// holds no hidden character itself; its absence shows that a bad parameter name stops the
	// whole function from being added.
	for (const UEdGraph* Graph : Graphs)
	{
		EXPECT_FALSE(Graph->GetName().StartsWith(TEXT("Open"), ESearchCase::CaseSensitive) || Graph->GetName().StartsWith(TEXT("Mac"), ESearchCase::CaseSensitive)
			|| Graph->GetName().StartsWith(TEXT("Ring"), ESearchCase::CaseSensitive))
			<< TCHAR_TO_UTF8(*Graph->GetName());
	}
	// Looks for the name without its trailing mark, which is what stripping the character instead
	// of refusing it would have left.
	EXPECT_EQ(Hero->SimpleConstructionScript->FindSCSNode(TEXT("Pivot")), nullptr);
	EXPECT_EQ(FileTime(TEXT("/Game/Blueprints/BP_Door")), DoorTime) << "insert_node placed and saved nothing";
	// A file name cut at the NUL would come out as M_Bad, so that is the file to look for.
	EXPECT_FALSE(IFileManager::Get().FileExists(*Project.PackageFile(TEXT("/Game/New/M_Bad"))));
	// Unloaded for the same reason as BP_Hero above: the checks should see the saved montage.
	UnloadTestPackage(TEXT("/Game/Characters/Animations/AM_Hero_Dash"));
	const UAnimMontage* Dash = LoadObject<UAnimMontage>(nullptr, TEXT("/Game/Characters/Animations/AM_Hero_Dash.AM_Hero_Dash"));
	ASSERT_NE(Dash, nullptr);
	// "Late" and "Step" are the parts before the tab and the NUL, the names a shortened request
	// would have created.
	EXPECT_EQ(Dash->GetSectionIndex(TEXT("Late")), INDEX_NONE);
	for (const FAnimNotifyEvent& Notify : Dash->Notifies)
	{
		EXPECT_NE(Notify.NotifyName, FName(TEXT("Step")));
	}
}
