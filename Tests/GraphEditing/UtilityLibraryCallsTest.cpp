/*
 * Checks that call nodes for eight engine function libraries get the pins, links and palette names
 * the engine declares. Most tests write nodes in the editor's copy format, paste them into an
 * empty event graph, then compare pins, count links or compile the Blueprint; one places nodes
 * from reflection, and another reads the palette's action database without using the graph. Each
 * test gets its own Blueprint at one fixed package path, unloaded afterwards so that the next can
 * take the path again. Function counts, defaults and menu names are literals, so they hold for the
 * engine the tests are built against.
 */
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_AddDelegate.h"
#include "K2Node_CallFunction.h"
#include "NodeTextTestUtils.h"
#include "PinRecords.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// Calls of the engine's utility libraries (guids, enumerator and bit helpers, cultures, string tables, the platform's
// notifications, render targets, importance sampling and paths), pasted in the editor's form.
namespace UtilityLibraryCalls
{
	using namespace NodeTextTest;

	// A native class is addressed by its module's script package and its class name without the U
	// prefix. The same strings go into the pasted node text and into FindObject, so they must be
	// full paths.
	const TCHAR* const GuidLibrary = TEXT("/Script/Engine.KismetGuidLibrary");
	const TCHAR* const NodeHelperLibrary = TEXT("/Script/Engine.KismetNodeHelperLibrary");
	const TCHAR* const CultureLibrary = TEXT("/Script/Engine.KismetInternationalizationLibrary");
	const TCHAR* const StringTableLibrary = TEXT("/Script/Engine.KismetStringTableLibrary");
	const TCHAR* const PlatformLibrary = TEXT("/Script/Engine.BlueprintPlatformLibrary");
	const TCHAR* const RenderingLibrary = TEXT("/Script/Engine.KismetRenderingLibrary");
	const TCHAR* const SamplingLibrary = TEXT("/Script/Engine.ImportanceSamplingLibrary");
	const TCHAR* const PathsLibrary = TEXT("/Script/Engine.BlueprintPathsLibrary");

	// Ends in a line break so that a row can append its own pins directly. The pin stays in the
	// expected list although it is hidden, and carries a mark saying so.
	const TCHAR* const HiddenWorldContext = TEXT("in WorldContextObject: object Object (hidden)\n");
	// The text form of the structure, shared by the expected pin list and the pasted ClearColor
	// pin, so that both hold the same default.
	const TCHAR* const BlackColour = TEXT("(R=0.000000,G=0.000000,B=0.000000,A=1.000000)");

	// The order matters: the placement test pairs each entry with the count at the same index of
	// its Functions array, so a library added or moved here needs the same change there.
	const TCHAR* const Libraries[] = {GuidLibrary, NodeHelperLibrary, CultureLibrary, StringTableLibrary, PlatformLibrary, RenderingLibrary, SamplingLibrary, PathsLibrary};

	/** The palette's call entries by the function each places, with its menu name. */
	TMap<const UFunction*, FString> OfferedCalls()
	{
		// Keyed by function, so a second spawner for the same function replaces the name stored by
		// the first. The map tells whether a function is offered and under what name, not how
		// often.
		TMap<const UFunction*, FString> Offered;
		// This walks the whole action database, not just the eight libraries, so a caller should
		// build the map once and look functions up in it.
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				// The lists also hold spawners for other kinds of nodes; the cast gives null for
				// those, which leaves only the ones that place a function call.
				if (const UBlueprintFunctionNodeSpawner* Call = Cast<UBlueprintFunctionNodeSpawner>(Spawner))
				{
					// The menu text is prepared on request, so priming the spawner gives its name
					// without a palette having been opened.
					Offered.Add(Call->GetFunction(), Spawner->PrimeDefaultUiSpec().MenuName.ToString());
				}
			}
		}
		return Offered;
	}
}

/** An Actor Blueprint whose event graph starts empty. */
class UtilityLibraryCallsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		// The modules come first because the tests look classes up with FindObject, which finds
		// only what is already in memory and loads nothing.
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/Catalogue/BP_UtilityCalls"), AActor::StaticClass());
		// A fatal failure in SetUp keeps the test body from running, so the tests may use the
		// Blueprint without checking it again. TearDown still runs after such a failure.
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	// The path must match the one in SetUp. All the tests of this fixture create their Blueprint
	// there, so a package left loaded would stand in the way of the next test.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/Catalogue/BP_UtilityCalls")); }

	// Declared first, so it is constructed before SetUp makes a package and destroyed only after
	// TearDown has unloaded it.
	FScopedTestProject Project;
	// These are plain pointers that own nothing and do not count as references for the garbage
	// collector. Both are stale once the package is unloaded, so a test that replaces the
	// Blueprint must set the graph again too.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

// Purity is given for each row because a name does not tell it: GetLaunchNotification is expected
// as an impure call although it only hands values out, while CreateTempFilename is expected as a
// pure one.
TEST_F(UtilityLibraryCallsTest, PastedCallsGetThePinsTheEngineDeclares)
{
	using namespace UtilityLibraryCalls;
	// A row holds the library, the function, whether the call is pure, and the expected pins, one
	// to a line in declared order. An ampersand marks a reference, square brackets an array, and
	// an equals sign a default, so "in Width: int = 256" is an integer input that starts at 256.
	// Declared order lets an output come before an input, as Data does before Index in MarkBit.
	// Execution and self pins are not part of the list.
	const TArray<FCallCase> Cases = {
		{GuidLibrary, TEXT("EqualEqual_GuidGuid"), true, TEXT("in A: struct Guid &\nin B: struct Guid &\nout ReturnValue: bool")},
		// A parameter by reference the call works on: a reference input, not an output.
		{GuidLibrary, TEXT("Invalidate_Guid"), false, TEXT("in InGuid: struct Guid &")},
		{GuidLibrary, TEXT("Parse_StringToGuid"), true, TEXT("in GuidString: string\nout OutGuid: struct Guid\nout Success: bool")},
		{NodeHelperLibrary, TEXT("GetEnumeratorUserFriendlyName"), true, TEXT("in Enum: object Enum\nin EnumeratorValue: byte\nout ReturnValue: string")},
		{NodeHelperLibrary, TEXT("MarkBit"), false, TEXT("out Data: int\nin Index: int")},
		{CultureLibrary, TEXT("SetCurrentAssetGroupCulture"), false,
			TEXT("in AssetGroup: name\nin Culture: string\nin SaveToConfig: bool (advanced)\nout ReturnValue: bool")},
		{CultureLibrary, TEXT("GetNativeCulture"), true, TEXT("in TextCategory: byte ELocalizedTextSourceCategory\nout ReturnValue: string")},
		{CultureLibrary, TEXT("GetLocalizedCultures"), true,
			TEXT("in IncludeGame: bool = true\nin IncludeEngine: bool\nin IncludeEditor: bool\nin IncludeAdditional: bool\nout ReturnValue: string []")},
		{CultureLibrary, TEXT("GetSuitableCulture"), true,
			TEXT("in AvailableCultures: string [] &\nin CultureToMatch: string\nin FallbackCulture: string = en\nout ReturnValue: string")},
		{StringTableLibrary, TEXT("GetTableEntryMetaData"), true, TEXT("in TableId: name\nin Key: string\nin MetaDataId: name\nout ReturnValue: string")},
		{StringTableLibrary, TEXT("GetRegisteredStringTables"), true, TEXT("out ReturnValue: name []")},
		{PlatformLibrary, TEXT("ScheduleLocalNotificationAtTime"), false,
			TEXT("in FireDateTime: struct DateTime &\nin LocalTime: bool\nin Title: text &\nin Body: text &\nin Action: text &\nin ActivationEvent: string\n")
			TEXT("out ReturnValue: int")},
		{PlatformLibrary, TEXT("GetLaunchNotification"), false, TEXT("out NotificationLaunchedApp: bool\nout ActivationEvent: string\nout FireDate: int")},
		{PlatformLibrary, TEXT("GetDeviceOrientation"), true, TEXT("out ReturnValue: byte EScreenOrientation")},
		{PlatformLibrary, TEXT("SetAllowedDeviceOrientation"), false, TEXT("in NewAllowedDeviceOrientation: byte EScreenOrientation")},
		{RenderingLibrary, TEXT("CreateRenderTarget2D"), false,
			FString(HiddenWorldContext) + TEXT("in Width: int = 256\nin Height: int = 256\nin Format: byte ETextureRenderTargetFormat = RTF_RGBA16f\n")
				+ TEXT("in ClearColor: struct LinearColor = ") + BlackColour
				+ TEXT("\nin bAutoGenerateMipMaps: bool\nin bSupportUAVs: bool\nout ReturnValue: object TextureRenderTarget2D")},
		{RenderingLibrary, TEXT("ReadRenderTarget"), false,
			FString(HiddenWorldContext) + TEXT("in TextureRenderTarget: object TextureRenderTarget2D\nout OutSamples: struct Color []\nin bNormalize: bool = true\n")
				+ TEXT("out ReturnValue: bool")},
		{RenderingLibrary, TEXT("BeginDrawCanvasToRenderTarget"), false,
			FString(HiddenWorldContext) + TEXT("in TextureRenderTarget: object TextureRenderTarget2D\nout Canvas: object Canvas\nout Size: struct Vector2D\n")
				+ TEXT("out Context: struct DrawToRenderTargetContext")},
		{RenderingLibrary, TEXT("EndDrawCanvasToRenderTarget"), false, FString(HiddenWorldContext) + TEXT("in Context: struct DrawToRenderTargetContext &")},
		{RenderingLibrary, TEXT("RenderTargetCreateStaticTexture2DEditorOnly"), false,
			TEXT("in RenderTarget: object TextureRenderTarget2D\nin Name: string = Texture\nin CompressionSettings: byte TextureCompressionSettings = TC_Default\n")
			TEXT("in MipSettings: byte TextureMipGenSettings = TMGS_FromTextureGroup\nout ReturnValue: object Texture2D")},
		{RenderingLibrary, TEXT("ImportBufferAsTexture2D"), false, FString(HiddenWorldContext) + TEXT("in Buffer: byte [] &\nout ReturnValue: object Texture2D")},
		{RenderingLibrary, TEXT("BreakSkinWeightInfo"), true,
			TEXT("in InWeight: struct SkelMeshSkinWeightInfo\nout Bone0: int\nout Weight0: byte\nout Bone1: int\nout Weight1: byte\nout Bone2: int\nout Weight2: byte\n")
			TEXT("out Bone3: int\nout Weight3: byte")},
		{SamplingLibrary, TEXT("NextSobolCell3D"), true,
			TEXT("in Index: int\nin NumCells: int = 1\nin PreviousValue: struct Vector = 0.000000,0.000000,0.000000\nout ReturnValue: struct Vector")},
		{SamplingLibrary, TEXT("BreakImportanceTexture"), true,
			TEXT("in ImportanceTexture: struct ImportanceTexture &\nout Texture: object Texture2D\nout WeightingFunc: byte EImportanceWeight")},
		{PathsLibrary, TEXT("GetBaseFilename"), true, TEXT("in InPath: string\nin bRemovePath: bool = true\nout ReturnValue: string")},
		{PathsLibrary, TEXT("CreateTempFilename"), true, TEXT("in Path: string\nin Prefix: string\nin Extension: string = .tmp\nout ReturnValue: string")},
		// The engine hands its own list back by const reference.
		{PathsLibrary, TEXT("GetRestrictedFolderNames"), true, TEXT("out ReturnValue: string [] &")},
		{PathsLibrary, TEXT("ValidatePath"), true, TEXT("in InPath: string\nout bDidSucceed: bool\nout OutReason: text")},
		{PathsLibrary, TEXT("Combine"), true, TEXT("in InPaths: string [] &\nout ReturnValue: string")},
	};
	NodeTextTest::ExpectPastedCalls(Graph, Cases);
}

// Reflection supplies the functions here, so a library function without a row in the pin test is
// still placed as a node. The counts catch functions that appear or vanish, and the compile at the
// end covers the calls that could be chained.
TEST_F(UtilityLibraryCallsTest, EveryFunctionOfTheLibrariesIsPlacedAndTheBlueprintCompiles)
{
	using namespace UtilityLibraryCalls;
	using K2 = UEdGraphSchema_K2;
	// The impure calls run one after another from Begin Play, so the compile takes them in; a call with an input by
	// reference (which must be wired, in the engine too) is placed only.
	const TSet<UEdGraphNode*> Start = NodeTextTest::Paste(Graph, NodeTextTest::EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay")) + TEXT("End Object\n"));
	// The set must hold exactly one node because the next line takes its first element without
	// looking further.
	ASSERT_EQ(Start.Num(), 1);
	// Then is the loose end of the execution chain. It starts at the event's output and moves on
	// to the output of each call that is wired in.
	UEdGraphPin* Then = (*Start.CreateConstIterator())->FindPin(K2::PN_Then);
	ASSERT_NE(Then, nullptr);
	// Expected functions for each library, in the order of Libraries: 7 for guids, 13 for the node
	// helpers, and so on to 82 for paths, 180 in all. The counts are exact, so an engine that adds
	// one function fails the check for that library.
	const int32 Functions[] = {7, 13, 15, 8, 11, 35, 9, 82};
	int32 Run = 0;
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Libraries)); ++Index)
	{
		// Names the library in every failure below, which would otherwise show only the line
		// inside the loop.
		SCOPED_TRACE(TCHAR_TO_UTF8(Libraries[Index]));
		const UClass* Class = FindObject<UClass>(nullptr, Libraries[Index]);
		ASSERT_NE(Class, nullptr);
		int32 Placed = 0;
		// Leaving out the superclass keeps functions inherited from the library base class and
		// UObject out of the walk; they would raise the count of every library.
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*It->GetName()));
			// A static function needs no target object, so the calls can be chained without wiring
			// a self pin. A function lacking either flag ends the test here, before a node is made
			// for it.
			ASSERT_TRUE(It->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Static));
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			// The function has to be set before the pins are allocated, because the node builds
			// its pins from the function it refers to. The node is made directly and not by a
			// paste or a menu action, so it is given its guid by hand.
			Call->SetFromFunction(*It);
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			// The node keeps a reference by class and name and resolves it when asked, so getting
			// the same function back shows that the reference leads where it should.
			ASSERT_EQ(Call->GetTargetFunction(), *It);
			++Placed;
			// True for calls such as Invalidate_Guid or EndDrawCanvasToRenderTarget, whose InGuid
			// and Context inputs have nothing wired to them here. Outputs by reference do not
			// count, since they need no wire.
			const bool bTakesReference = Call->Pins.ContainsByPredicate(
				[](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Input && Pin->PinType.bIsReference; });
			// A pure call has no execute pin, so this is null for it and the call stays out of the
			// chain.
			UEdGraphPin* Execute = Call->FindPin(K2::PN_Execute);
			if (!bTakesReference && Execute)
			{
				// The link uses the old end of the chain before Then moves on; swapping the two
				// lines would wire the call to itself. The checked lookup holds because a call
				// with an execute pin of this kind also has a then pin.
				Then->MakeLinkTo(Execute);
				Then = Call->FindPinChecked(K2::PN_Then);
				++Run;
			}
		}
		// This is a non-fatal check, so a wrong count in one library still lets the remaining ones
		// be examined.
		EXPECT_EQ(Placed, Functions[Index]);
	}
	// A lower bound, not a count. It keeps the compile below from passing on a chain that is empty
	// or nearly so.
	EXPECT_GT(Run, 50) << "the impure calls";
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	// The engine has a separate status for a Blueprint that compiled with warnings, so this fails
	// on warnings as well as on errors.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// Compares the three calls as pasted with the same calls as exported, field by field, where the
// first test looks only at the pin list. Two inputs differ from their declared defaults, so the
// text must keep both the set value and the default.
TEST_F(UtilityLibraryCallsTest, APastedCanvasDrawOnANewRenderTargetComesBackWithEveryFieldAndCompiles)
{
	using namespace UtilityLibraryCalls;
	using namespace PinRecords;
	// A byte pin that stands for an enumeration needs this category together with the enumeration
	// as its subcategory object.
	const TPair<FString, FString> Byte{TEXT("PinType.PinCategory"), Quoted(TEXT("byte"))};
	// Wraps a path in the quoted object form, so /Script/Engine.ETextureRenderTargetFormat becomes
	// "/Script/CoreUObject.Enum'/Script/Engine.ETextureRenderTargetFormat'" with the quotes
	// included.
	const auto EnumObject = [](const TCHAR* Path) { return SubObject(*FString::Printf(TEXT("\"/Script/CoreUObject.Enum'%s'\""), Path)); };
	// A link is written as the other node's name and the other pin's id, with a comma after each
	// entry even when there is just one. Both ends of a link must name each other in the text.
	const auto Links = [](const TCHAR* Node, const TCHAR* Pin) { return Field(TEXT("LinkedTo"), FString::Printf(TEXT("(%s %s,)"), Node, Pin)); };
	// The library functions are static, so the self pin is hidden and holds the library's default
	// object. The lambda hides the field of the same name from PinRecords, which is why that one
	// is qualified inside.
	const auto Target = [](const TCHAR* Id)
	{
		return EnginePin(Id, TEXT("self"),
			{Object, SubObject(*ClassPath(RenderingLibrary)), PinRecords::Target, Field(TEXT("DefaultObject"), Quoted(TEXT("/Script/Engine.Default__KismetRenderingLibrary"))),
				Hidden});
	};
	const FString WorldContextType = ClassPath(TEXT("/Script/CoreUObject.Object"));
	const FString RenderTargetType = ClassPath(TEXT("/Script/Engine.TextureRenderTarget2D"));
	const FString ContextType = StructPath(TEXT("/Script/Engine.DrawToRenderTargetContext"));
	// Holds only the call nodes, apart from the event, because this text is later compared with an
	// export of just those calls. Height is 512 against a declared 256 and Format is RTF_RGBA8
	// against RTF_RGBA16f; Width stays at its default of 256.
	const FString Calls =
		// A render target of a format and height set by hand, its clear colour the declared black.
		CallHead(TEXT("K2Node_CallFunction_0"), RenderingLibrary, TEXT("CreateRenderTarget2D"), false)
		+ EnginePin(TEXT("C1000000000000000000000000000001"), TEXT("execute"), {Exec, Links(TEXT("K2Node_Event_17"), TEXT("C0000000000000000000000000000001"))})
		+ EnginePin(TEXT("C1000000000000000000000000000002"), TEXT("then"), {Output, Exec, Links(TEXT("K2Node_CallFunction_1"), TEXT("C2000000000000000000000000000001"))})
		+ Target(TEXT("C1000000000000000000000000000003"))
		+ EnginePin(TEXT("C1000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*WorldContextType), Hidden})
		+ EnginePin(TEXT("C1000000000000000000000000000005"), TEXT("Width"), FFields{Int} + Default(TEXT("256")))
		+ EnginePin(TEXT("C1000000000000000000000000000006"), TEXT("Height"), FFields{Int} + Default(TEXT("512"), TEXT("256")))
		+ EnginePin(TEXT("C1000000000000000000000000000007"), TEXT("Format"),
			FFields{Byte, EnumObject(TEXT("/Script/Engine.ETextureRenderTargetFormat"))} + Default(TEXT("RTF_RGBA8"), TEXT("RTF_RGBA16f")))
		+ EnginePin(TEXT("C1000000000000000000000000000008"), TEXT("ClearColor"),
			FFields{Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.LinearColor")))} + Default(BlackColour))
		+ EnginePin(TEXT("C1000000000000000000000000000009"), TEXT("bAutoGenerateMipMaps"), FFields{Bool} + Default(TEXT("false")))
		+ EnginePin(TEXT("C100000000000000000000000000000A"), TEXT("bSupportUAVs"), FFields{Bool} + Default(TEXT("false")))
		+ EnginePin(TEXT("C100000000000000000000000000000B"), TEXT("ReturnValue"),
			{Output, Object, SubObject(*RenderTargetType), Links(TEXT("K2Node_CallFunction_1"), TEXT("C2000000000000000000000000000005"))})
		+ TEXT("End Object\n")
		// The canvas, its size and the drawing's context come out; the context goes back in by const reference.
		+ CallHead(TEXT("K2Node_CallFunction_1"), RenderingLibrary, TEXT("BeginDrawCanvasToRenderTarget"), false)
		+ EnginePin(TEXT("C2000000000000000000000000000001"), TEXT("execute"), {Exec, Links(TEXT("K2Node_CallFunction_0"), TEXT("C1000000000000000000000000000002"))})
		+ EnginePin(TEXT("C2000000000000000000000000000002"), TEXT("then"), {Output, Exec, Links(TEXT("K2Node_CallFunction_2"), TEXT("C3000000000000000000000000000001"))})
		+ Target(TEXT("C2000000000000000000000000000003"))
		+ EnginePin(TEXT("C2000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*WorldContextType), Hidden})
		+ EnginePin(TEXT("C2000000000000000000000000000005"), TEXT("TextureRenderTarget"),
			{Object, SubObject(*RenderTargetType), Links(TEXT("K2Node_CallFunction_0"), TEXT("C100000000000000000000000000000B"))})
		+ EnginePin(TEXT("C2000000000000000000000000000006"), TEXT("Canvas"), {Output, Object, SubObject(*ClassPath(TEXT("/Script/Engine.Canvas")))})
		+ EnginePin(TEXT("C2000000000000000000000000000007"), TEXT("Size"), {Output, Struct, SubObject(*StructPath(TEXT("/Script/CoreUObject.Vector2D")))})
		+ EnginePin(TEXT("C2000000000000000000000000000008"), TEXT("Context"),
			{Output, Struct, SubObject(*ContextType), Links(TEXT("K2Node_CallFunction_2"), TEXT("C3000000000000000000000000000005"))})
		+ TEXT("End Object\n")
		+ CallHead(TEXT("K2Node_CallFunction_2"), RenderingLibrary, TEXT("EndDrawCanvasToRenderTarget"), false)
		+ EnginePin(TEXT("C3000000000000000000000000000001"), TEXT("execute"), {Exec, Links(TEXT("K2Node_CallFunction_1"), TEXT("C2000000000000000000000000000002"))})
		+ EnginePin(TEXT("C3000000000000000000000000000002"), TEXT("then"), {Output, Exec})
		+ Target(TEXT("C3000000000000000000000000000003"))
		+ EnginePin(TEXT("C3000000000000000000000000000004"), TEXT("WorldContextObject"), {Object, SubObject(*WorldContextType), Hidden})
		+ EnginePin(TEXT("C3000000000000000000000000000005"), TEXT("Context"),
			{Struct, SubObject(*ContextType), Reference, Const, Ignored, Links(TEXT("K2Node_CallFunction_1"), TEXT("C2000000000000000000000000000008"))})
		+ TEXT("End Object\n");
	// The event is written in the shorter pin form, as its fields are not compared. Its then pin
	// links to the first call, which lets the compiler reach the chain.
	const FString Start = NodeTextTest::EventHead(TEXT("K2Node_Event_17"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ NodeTextTest::PinLine(TEXT("C0000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"exec\""),
			TEXT("K2Node_CallFunction_0 C1000000000000000000000000000001"))
		+ TEXT("End Object\n");
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Start + Calls);
	ASSERT_EQ(Pasted.Num(), 4) << "every block is a node";
	// Three execution links join the event and the three calls in a row; the other two carry the
	// render target into the begin call and the context into the end call. Five links counted at
	// both ends make 10.
	EXPECT_EQ(NodeTextTest::LinkEnds(Pasted), 10) << "five links, each seen from both ends";

	TArray<UEdGraphNode*> CallNodes;
	// The pasted set includes the event and promises no order, so the calls are picked by name in
	// the order of their blocks in Calls.
	for (const TCHAR* Name : {TEXT("K2Node_CallFunction_0"), TEXT("K2Node_CallFunction_1"), TEXT("K2Node_CallFunction_2")})
	{
		CallNodes.Add(NodeTextTest::FindNamed(Pasted, Name));
		ASSERT_NE(CallNodes.Last(), nullptr) << TCHAR_TO_UTF8(Name);
	}
	// Converting to std::string makes the check compare characters; two plain character pointers
	// would be compared by address. The text is empty when no field differs.
	EXPECT_EQ(std::string(TCHAR_TO_UTF8(*DescribeDifferences(RecordsOf(Calls), RecordsOf(NodeTextTest::ExportText(CallNodes))))), "");
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

// The dispatcher belongs to the platform game instance, so the node can refer to it through the
// Blueprint itself only when the Blueprint derives from that class. The fixture's Actor Blueprint
// is therefore replaced first.
TEST_F(UtilityLibraryCallsTest, APlatformGameInstanceBindsItsLocalNotificationDispatcherToAnEventOfItsSignatureAndCompiles)
{
	using namespace UtilityLibraryCalls;
	UClass* PlatformGameInstance = FindObject<UClass>(nullptr, TEXT("/Script/Engine.PlatformGameInstance"));
	ASSERT_NE(PlatformGameInstance, nullptr);
	// The old package must go before a new Blueprint is made under the same path. The path stays
	// the same so that TearDown unloads the replacement.
	UnloadTestPackage(TEXT("/Game/Catalogue/BP_UtilityCalls"));
	Blueprint = MakeTestBlueprint(TEXT("/Game/Catalogue/BP_UtilityCalls"), PlatformGameInstance);
	ASSERT_NE(Blueprint, nullptr);
	// The graph from SetUp belonged to the unloaded Blueprint, so it is fetched anew.
	Graph = EmptyEventGraph(Blueprint);
	ASSERT_NE(Graph, nullptr);

	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	// The delegate pin names its signature by the declaring class and the signature function,
	// whose name ends in the engine's __DelegateSignature suffix.
	const FString Signature = TEXT("(MemberParent=\"/Script/CoreUObject.Class'/Script/Engine.PlatformGameInstance'\",")
							  TEXT("MemberName=\"PlatformReceivedLocalNotificationDelegate__DelegateSignature\")");
	const FString AppState = TEXT("PinType.PinCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.EApplicationState'\"");
	// The first custom event starts the execution, the middle node binds the dispatcher, and the
	// second custom event is the handler. The handler lists its parameters twice, as pins and as
	// UserDefinedPin entries, because a custom event rebuilds its parameter pins from the latter.
	// Their types must follow the signature: a string, an int and the application state.
	const FString Text = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_0\"\n   CustomFunctionName=\"ListenForNotifications\"\n")
		+ PinLine(TEXT("D1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_AddDelegate_0 D1000000000000000000000000000011"))
		+ TEXT("End Object\nBegin Object Class=/Script/BlueprintGraph.K2Node_AddDelegate Name=\"K2Node_AddDelegate_0\"\n")
		+ TEXT("   DelegateReference=(MemberName=\"ApplicationReceivedLocalNotificationDelegate\",bSelfContext=True)\n")
		+ PinLine(TEXT("D1000000000000000000000000000011"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CustomEvent_0 D1000000000000000000000000000001"))
		+ PinLine(TEXT("D1000000000000000000000000000012"), TEXT("Delegate"), TEXT(""),
			TEXT("PinType.PinCategory=\"delegate\",PinType.PinSubCategoryMemberReference=") + Signature, TEXT("K2Node_CustomEvent_1 D1000000000000000000000000000021"))
		+ TEXT("End Object\nBegin Object Class=/Script/BlueprintGraph.K2Node_CustomEvent Name=\"K2Node_CustomEvent_1\"\n   CustomFunctionName=\"OnLocalNotification\"\n")
		+ PinLine(TEXT("D1000000000000000000000000000021"), TEXT("OutputDelegate"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"delegate\""),
			TEXT("K2Node_AddDelegate_0 D1000000000000000000000000000012"))
		+ PinLine(TEXT("D1000000000000000000000000000022"), TEXT("inString"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"string\""))
		+ PinLine(TEXT("D1000000000000000000000000000023"), TEXT("inInt"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"int\""))
		+ PinLine(TEXT("D1000000000000000000000000000024"), TEXT("inAppState"), TEXT("EGPD_Output"), AppState)
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"inString\",PinType=(PinCategory=\"string\"),DesiredPinDirection=EGPD_Output)\n")
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"inInt\",PinType=(PinCategory=\"int\"),DesiredPinDirection=EGPD_Output)\n")
		+ TEXT("   CustomProperties UserDefinedPin (PinName=\"inAppState\",PinType=(PinCategory=\"byte\",")
		+ TEXT("PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.EApplicationState'\"),DesiredPinDirection=EGPD_Output)\n")
		+ TEXT("End Object\n");
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 3) << "every block is a node";
	// One link runs the bind node from the first event, and the other joins its Delegate input to
	// the handler's OutputDelegate, giving 4 ends.
	EXPECT_EQ(LinkEnds(Pasted), 4) << "two links, each seen from both ends";
	const UK2Node_AddDelegate* Bind = Cast<UK2Node_AddDelegate>(FindNamed(Pasted, TEXT("K2Node_AddDelegate_0")));
	ASSERT_NE(Bind, nullptr);
	// The node stores only the dispatcher's name and the self context, so a property is found only
	// if the Blueprint's class has or inherits one of that name.
	ASSERT_NE(Bind->GetProperty(), nullptr) << "the game instance declares the dispatcher";
	// The owner is the class that declares the property, which shows that the inherited dispatcher
	// was found and not one of the Blueprint's own.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Bind->GetProperty()->GetOwnerStruct()->GetPathName()), "/Script/Engine.PlatformGameInstance");
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(UtilityLibraryCallsTest, ThePaletteOffersEveryFunctionButThoseForTheEnginesOwnNodes)
{
	using namespace UtilityLibraryCalls;
	const TMap<const UFunction*, FString> Offered = OfferedCalls();
	int32 Internal = 0;
	for (const TCHAR* Path : Libraries)
	{
		const UClass* Class = FindObject<UClass>(nullptr, Path);
		ASSERT_NE(Class, nullptr) << TCHAR_TO_UTF8(Path);
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			// The engine marks functions meant for its own nodes with this metadata, and they are
			// kept out of the palette.
			const bool bInternal = It->HasMetaData(TEXT("BlueprintInternalUseOnly"));
			Internal += bInternal ? 1 : 0;
			// Comparing the two booleans checks both directions: a public function missing from
			// the palette fails, and so does an internal one that is offered.
			EXPECT_EQ(Offered.Contains(*It), !bInternal) << TCHAR_TO_UTF8(*It->GetPathName());
		}
	}
	// Of the 180 functions the placement test expects, 13 internal ones leave 167 that must be
	// offered.
	EXPECT_EQ(Internal, 13) << "the bit and enumerator helpers the engine's own nodes call";

	// The samples cover both sources of a menu name. "New Guid" is the function's name split into
	// words, while "Equal (Guid)" and "Get String Table Entry Meta-Data" cannot be derived from
	// their function names and so come from a declared display name.
	const struct
	{
		const TCHAR* Library;
		const TCHAR* Function;
		const char* MenuName;
	} Names[] = {
		{GuidLibrary, TEXT("EqualEqual_GuidGuid"), "Equal (Guid)"},
		{GuidLibrary, TEXT("NewGuid"), "New Guid"},
		{StringTableLibrary, TEXT("GetTableEntryMetaData"), "Get String Table Entry Meta-Data"},
		{RenderingLibrary, TEXT("RenderTargetCreateStaticTexture2DEditorOnly"), "Render Target 2D Create Static Texture 2D Editor Only"},
		{PathsLibrary, TEXT("GetEngineLocalizationPaths"), "Get Engine Localization Paths"},
	};
	for (const auto& Name : Names)
	{
		// The class is used without a check because the loop above has already asserted that every
		// library is found, and these rows take their libraries from the same list.
		const UFunction* Function = FindObject<UClass>(nullptr, Name.Library)->FindFunctionByName(Name.Function);
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Name.Function);
		const FString* MenuName = Offered.Find(Function);
		ASSERT_NE(MenuName, nullptr) << TCHAR_TO_UTF8(Name.Function);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(**MenuName)), Name.MenuName);
	}
}

// Combine needs its array input wired because it is taken by reference. Here the wire comes from a
// function that itself returns a const reference, a pairing that must survive both the paste and
// the compile.
TEST_F(UtilityLibraryCallsTest, AListTheEngineHandsBackByReferenceFeedsACallAndCompiles)
{
	using namespace UtilityLibraryCalls;
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	const FString Strings = TEXT("PinType.PinCategory=\"string\",PinType.ContainerType=Array");
	// The two pure calls have no execution pins; they are evaluated because SetProjectFilePath,
	// run from the event, needs their result. The list goes into Combine and the combined string
	// into the setter. The graph is only compiled, so no project path is changed.
	const FString Text = EventHead(TEXT("K2Node_Event_17"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ PinLine(TEXT("E1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_2 E1000000000000000000000000000031"))
		+ TEXT("End Object\n") + CallHead(TEXT("K2Node_CallFunction_0"), PathsLibrary, TEXT("GetEngineLocalizationPaths"), true)
		+ PinLine(TEXT("E1000000000000000000000000000011"), TEXT("ReturnValue"), TEXT("EGPD_Output"),
			Strings + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True"), TEXT("K2Node_CallFunction_1 E1000000000000000000000000000021"))
		+ TEXT("End Object\n") + CallHead(TEXT("K2Node_CallFunction_1"), PathsLibrary, TEXT("Combine"), true)
		+ PinLine(TEXT("E1000000000000000000000000000021"), TEXT("InPaths"), TEXT(""), Strings + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True"),
			TEXT("K2Node_CallFunction_0 E1000000000000000000000000000011"))
		+ PinLine(TEXT("E1000000000000000000000000000022"), TEXT("ReturnValue"), TEXT("EGPD_Output"), TEXT("PinType.PinCategory=\"string\""),
			TEXT("K2Node_CallFunction_2 E1000000000000000000000000000032"))
		+ TEXT("End Object\n") + CallHead(TEXT("K2Node_CallFunction_2"), PathsLibrary, TEXT("SetProjectFilePath"), false)
		+ PinLine(TEXT("E1000000000000000000000000000031"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_17 E1000000000000000000000000000001"))
		+ PinLine(TEXT("E1000000000000000000000000000032"), TEXT("NewGameProjectFilePath"), TEXT(""), TEXT("PinType.PinCategory=\"string\""),
			TEXT("K2Node_CallFunction_1 E1000000000000000000000000000022"))
		+ TEXT("End Object\n");
	const TSet<UEdGraphNode*> Pasted = NodeTextTest::Paste(Graph, Text);
	ASSERT_EQ(Pasted.Num(), 4) << "every block is a node";
	// One execution link from the event to the setter and two data links, from the list to Combine
	// and from Combine to the setter, give 6 ends.
	EXPECT_EQ(LinkEnds(Pasted), 6) << "three links, each seen from both ends";
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}
