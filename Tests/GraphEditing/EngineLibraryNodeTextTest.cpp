/*
 * Pastes Blueprint node text into the event graph of a new Blueprint and checks what the engine
 * makes of it: the pins, their types and defaults, the links and, in many tests, the compiler's
 * answer. A test first calls MakeBlueprint, then adds whatever variables or widgets the text
 * refers to, and only then pastes, because the text names them without creating them. The text is
 * built from heads, pin lines and end markers, or handed as a table of cases to the shared
 * helpers, and the outcome is compared as plain text. Blueprint and Graph carry the state between
 * the steps, and TearDown unloads the package.
 */
#include "AssetTestUtils.h"
#include "Blueprint/UserWidget.h"
#include "Blueprint/WidgetTree.h"
#include "Components/CanvasPanel.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include <gtest/gtest.h>

namespace EngineLibraryNodeText
{
	using K2 = UEdGraphSchema_K2;

	using namespace NodeTextTest;

	// Pin type fragments in the form that node text uses. They are passed to PinLine as they are,
	// and more properties can be added after a comma, which is how a default value or a reference
	// flag gets in.
	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	const FString Bool = TEXT("PinType.PinCategory=\"bool\"");
	const FString DateTime = StructType(TEXT("/Script/CoreUObject.DateTime"));
	const FString Timespan = StructType(TEXT("/Script/CoreUObject.Timespan"));
	const FString TagContainer = StructType(TEXT("/Script/GameplayTags.GameplayTagContainer"));
	// The type of a constant reference parameter. A container that the function changes, such as
	// InOutTagContainer, takes bIsReference without bIsConst, so the two must not be swapped.
	const FString TagContainerRef = TagContainer + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True");

	// The two heads open an object block and leave it open: pin lines may follow, and EndObject
	// has to close it. The node names in them are fixed, and links elsewhere in the text use those
	// names, so one text can hold only one of each.
	const FString BeginPlayHead = EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"));
	const FString BranchHead = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"K2Node_IfThenElse_0\"\n");
	const FString EndObject = TEXT("End Object\n");

	// Full object paths of the classes that own the called functions. The part after the dot is
	// the class name without its C++ prefix, so UKismetMathLibrary is written KismetMathLibrary.
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const TCHAR* const TextLibrary = TEXT("/Script/Engine.KismetTextLibrary");
	const TCHAR* const TagLibrary = TEXT("/Script/GameplayTags.BlueprintGameplayTagLibrary");
	const TCHAR* const WidgetLibrary = TEXT("/Script/UMG.WidgetBlueprintLibrary");
	// Serves in several roles: as the owner of a call, as the class of a member variable found
	// with FindObject, and as the object type of a pin. It therefore has to stay a plain path
	// without a class prefix or quotes.
	const TCHAR* const PrimitiveComponent = TEXT("/Script/Engine.PrimitiveComponent");
	// The packages in which the dispatchers' signatures are declared, written as an object
	// reference with its class in front. They go into the head of a bound event together with the
	// signature's name.
	const TCHAR* const EnginePackage = TEXT("/Script/CoreUObject.Package'/Script/Engine'");
	const TCHAR* const UMGPackage = TEXT("/Script/CoreUObject.Package'/Script/UMG'");
}

/** A Blueprint whose event graph starts empty, for node text of the engine's libraries and widgets. */
class EngineLibraryNodeTextTest : public testing::Test
{
protected:
	// Runs before every test. The tests look up classes and structs with FindObject, which finds
	// only what is already in memory and loads nothing, so the modules that declare them must be
	// in place by then.
	void SetUp() override { LoadEditorModules(); }

	void TearDown() override
	{
		// Blueprint is still null when a test ends before MakeBlueprint has set it, and then there
		// is no package to unload.
		if (Blueprint)
		{
			// The outermost object of a Blueprint is its package, so this unloads the whole
			// package by name and not just the Blueprint in it.
			UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		}
	}

	// Has to be the first step of a test, as Paste, Compile and AddVariable work on the members it
	// sets. It returns void because a fatal googletest assertion can only stand in a function that
	// returns nothing. BlueprintClass matters for widgets, which need a UWidgetBlueprint to have a
	// widget tree.
	void MakeBlueprint(const TCHAR* Path, UClass* Parent, TSubclassOf<UBlueprint> BlueprintClass = UBlueprint::StaticClass())
	{
		Blueprint = MakeTestBlueprint(Path, Parent, BlueprintClass);
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	// These two bind the shared helpers to the test's own graph and Blueprint. Compile hands back
	// the messages as one string, so the tests expect an empty string where the compiler should
	// have nothing to say.
	TSet<UEdGraphNode*> Paste(const FString& Text) { return NodeTextTest::Paste(Graph, Text); }
	FString Compile() { return NodeTextTest::Compile(Blueprint); }

	// Type is the struct or the class that goes with Category, for example the tag container with
	// PC_Struct or a component class with PC_Object. The name must be new to the Blueprint, since
	// the engine refuses a second variable of the same name and the assertion then fails.
	void AddVariable(const TCHAR* Name, FName Category, UObject* Type)
	{
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, MakeTestPinType(Category, NAME_None, Type)));
	}

	// Members are destroyed only after TearDown has run, so the project still exists while the
	// Blueprint's package is being unloaded.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(EngineLibraryNodeTextTest, PastedCallsOfTheEnginesLibrariesGetThePinsTheEngineDeclares)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_LibraryText"), AActor::StaticClass());
	// The default tint of the widget drawing calls below, in the engine's text form for a linear
	// colour. Their expected pins are put together with +, which needs an FString on the left
	// because two literals cannot be added.
	const FString White = TEXT("(R=1.000000,G=1.000000,B=1.000000,A=1.000000)");
	// Each case gives the owner, the function, whether the call is pure, and the expected pins,
	// one per line. A line reads direction, name and type, then & for a reference, [] for an
	// array, the default after =, and a note for hidden or advanced pins. Delay's "in Duration:
	// real/float = 0.2" is thus a float input that starts at 0.2. Exec pins are not listed, though
	// an impure call such as Delay has them.
	const TArray<FCallCase> Cases = {
		{TEXT("/Script/Engine.KismetSystemLibrary"), TEXT("Delay"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin Duration: real/float = 0.2\nin LatentInfo: struct LatentActionInfo = LatentInfo (hidden)")},
		{MathLibrary, TEXT("MakeDateTime"), true,
			TEXT("in Year: int\nin Month: int\nin Day: int\nin Hour: int (advanced)\nin Minute: int (advanced)\nin Second: int (advanced)\n")
			TEXT("in Millisecond: int (advanced)\nout ReturnValue: struct DateTime")},
		{MathLibrary, TEXT("BreakDateTime"), true,
			TEXT("in InDateTime: struct DateTime\nout Year: int\nout Month: int\nout Day: int\nout Hour: int (advanced)\nout Minute: int (advanced)\n")
			TEXT("out Second: int (advanced)\nout Millisecond: int (advanced)")},
		{MathLibrary, TEXT("Add_DateTimeTimespan"), true, TEXT("in A: struct DateTime\nin B: struct Timespan\nout ReturnValue: struct DateTime")},
		{MathLibrary, TEXT("Subtract_DateTimeDateTime"), true, TEXT("in A: struct DateTime\nin B: struct DateTime\nout ReturnValue: struct Timespan")},
		{MathLibrary, TEXT("LessEqual_DateTimeDateTime"), true, TEXT("in A: struct DateTime\nin B: struct DateTime\nout ReturnValue: bool")},
		{MathLibrary, TEXT("UtcNow"), true, TEXT("out ReturnValue: struct DateTime")},
		{MathLibrary, TEXT("DateTimeFromIsoString"), true, TEXT("in IsoString: string\nout Result: struct DateTime\nout ReturnValue: bool")},
		{MathLibrary, TEXT("BreakTimespan2"), true,
			TEXT("in InTimespan: struct Timespan\nout Days: int\nout Hours: int\nout Minutes: int\nout Seconds: int\nout FractionNano: int")},
		{MathLibrary, TEXT("Divide_TimespanFloat"), true, TEXT("in A: struct Timespan\nin Scalar: real/float\nout ReturnValue: struct Timespan")},
		{MathLibrary, TEXT("GetTotalMilliseconds"), true, TEXT("in A: struct Timespan\nout ReturnValue: real/double")},
		{TextLibrary, TEXT("AsTimeZoneDate_DateTime"), true, TEXT("in InDateTime: struct DateTime &\nin InTimeZone: string (advanced)\nin InDateStyle: byte EDateTimeStyle = Default (advanced)\nout ReturnValue: text")},
		{TextLibrary, TEXT("AsTimespan_Timespan"), true, TEXT("in InTimespan: struct Timespan &\nout ReturnValue: text")},
		{TagLibrary, TEXT("HasTag"), true, TEXT("in TagContainer: struct GameplayTagContainer &\nin Tag: struct GameplayTag\nin bExactMatch: bool\nout ReturnValue: bool")},
		{TagLibrary, TEXT("HasAllTags"), true,
			TEXT("in TagContainer: struct GameplayTagContainer &\nin OtherContainer: struct GameplayTagContainer &\nin bExactMatch: bool\nout ReturnValue: bool")},
		{TagLibrary, TEXT("MatchesAnyTags"), true,
			TEXT("in TagOne: struct GameplayTag\nin OtherContainer: struct GameplayTagContainer &\nin bExactMatch: bool\nout ReturnValue: bool")},
		{TagLibrary, TEXT("NotEqual_GameplayTagContainer"), true,
			TEXT("in A: struct GameplayTagContainer &\nin B: struct GameplayTagContainer &\nout ReturnValue: bool")},
		{TagLibrary, TEXT("RemoveGameplayTag"), false, TEXT("in TagContainer: struct GameplayTagContainer &\nin Tag: struct GameplayTag\nout ReturnValue: bool")},
		{TagLibrary, TEXT("BreakGameplayTagContainer"), true,
			TEXT("in GameplayTagContainer: struct GameplayTagContainer &\nout GameplayTags: struct GameplayTag []")},
		{TagLibrary, TEXT("DoesContainerMatchTagQuery"), true,
			TEXT("in TagContainer: struct GameplayTagContainer &\nin TagQuery: struct GameplayTagQuery &\nout ReturnValue: bool")},
		{TagLibrary, TEXT("GetAllActorsOfClassMatchingTagQuery"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin ActorClass: class Actor\nin GameplayTagQuery: struct GameplayTagQuery &\nout OutActors: object Actor []")},
		{PrimitiveComponent, TEXT("K2_SphereTraceComponent"), false,
			TEXT("in TraceStart: struct Vector\nin TraceEnd: struct Vector\nin SphereRadius: real/float\nin bTraceComplex: bool = true\nin bShowTrace: bool\n")
			TEXT("in bPersistentShowTrace: bool\nout HitLocation: struct Vector\nout HitNormal: struct Vector\nout BoneName: name\nout OutHit: struct HitResult\n")
			TEXT("out ReturnValue: bool")},
		{PrimitiveComponent, TEXT("K2_BoxOverlapComponent"), false,
			TEXT("in InBoxCentre: struct Vector\nin InBox: struct Box\nin bTraceComplex: bool = true\nin bShowTrace: bool\nin bPersistentShowTrace: bool\n")
			TEXT("out HitLocation: struct Vector\nout HitNormal: struct Vector\nout BoneName: name\nout OutHit: struct HitResult\nout ReturnValue: bool")},
		{WidgetLibrary, TEXT("DrawLine"), false,
			FString(TEXT("in Context: struct PaintContext &\nin PositionA: struct Vector2D\nin PositionB: struct Vector2D\nin Tint: struct LinearColor = ")) + White +
				TEXT("\nin bAntiAlias: bool = true (advanced)\nin Thickness: real/float = 1.000000 (advanced)")},
		{TEXT("/Script/UMG.SlateBlueprintLibrary"), TEXT("AbsoluteToLocal"), true,
			TEXT("in Geometry: struct Geometry &\nin AbsoluteCoordinate: struct Vector2D\nout ReturnValue: struct Vector2D")},
		{WidgetLibrary, TEXT("DrawText"), false,
			FString(TEXT("in Context: struct PaintContext &\nin InString: string\nin Position: struct Vector2D\nin Tint: struct LinearColor = ")) + White},
		{WidgetLibrary, TEXT("DrawTextFormatted"), false,
			FString(TEXT("in Context: struct PaintContext &\nin Text: text &\nin Position: struct Vector2D\nin Font: object Font\nin FontSize: real/float = 16.000000\n"))
				+ TEXT("in FontTypeFace: name = Regular\nin Tint: struct LinearColor = ") + White},
		// The payload of an animation data model's notification, which editor scripts copy out by the payload's type.
		{TEXT("/Script/Engine.AnimationDataModelNotifiesExtensions"), TEXT("CopyPayload"), false,
			TEXT("in Payload: struct AnimDataModelNotifPayload &\nin ExpectedStruct: object ScriptStruct\nin OutPayload: struct EmptyPayload &")},
		{TEXT("/Script/Engine.AnimationDataModelNotifiesExtensions"), TEXT("GetPayload"), false,
			TEXT("in Payload: struct AnimDataModelNotifPayload &\nout ReturnValue: struct EmptyPayload")},
		// Calls on the engine's components and material instances: a parameter looked up by its full info, a timeline's
		// byte enumeration and a mesh component's flag default.
		{TEXT("/Script/Engine.MaterialInstanceDynamic"), TEXT("K2_GetScalarParameterValueByInfo"), false,
			TEXT("in ParameterInfo: struct MaterialParameterInfo &\nout ReturnValue: real/float")},
		{TEXT("/Script/Engine.TimelineComponent"), TEXT("SetTimelineLengthMode"), false, TEXT("in NewLengthMode: byte ETimelineLengthMode")},
		{TEXT("/Script/Engine.SkeletalMeshComponent"), TEXT("SetNotifyRigidBodyCollisionBelow"), false,
			TEXT("in bNewNotifyRigidBodyCollision: bool\nin BoneName: name\nin bIncludeSelf: bool = true")},
	};
	// The comparison is by text, so the order of the pins, the spelling of a default (1.000000 is
	// not 1.0) and the notes at the end of a line all count.
	ExpectPastedCalls(Graph, Cases);
}

TEST_F(EngineLibraryNodeTextTest, APastedDateTimeComparisonKeepsItsLinksAndCompiles)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Clock"), AActor::StaticClass());
	// Builds (Now + FromSeconds(90)) > UtcNow as the condition of a branch that BeginPlay runs.
	// Each link is written at both ends as the other node's name and pin id: "then" with id ending
	// 01 names the branch's 61, and 61 names the event's 01. The last two digits give the node and
	// the pin: 0x is the event, 1x to 5x are calls 0 to 4, and 6x is the branch. An empty
	// direction means an input.
	const FString Text = BeginPlayHead + PinLine(TEXT("F1000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec,
											  TEXT("K2Node_IfThenElse_0 F1000000000000000000000000000061"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), MathLibrary, TEXT("Now"), true)
		+ PinLine(TEXT("F1000000000000000000000000000011"), TEXT("ReturnValue"), TEXT("EGPD_Output"), DateTime,
			TEXT("K2Node_CallFunction_2 F1000000000000000000000000000031"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_1"), MathLibrary, TEXT("FromSeconds"), true)
		+ PinLine(TEXT("F1000000000000000000000000000021"), TEXT("Seconds"), TEXT(""), TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\",DefaultValue=\"90.0\""))
		+ PinLine(TEXT("F1000000000000000000000000000022"), TEXT("ReturnValue"), TEXT("EGPD_Output"), Timespan,
			TEXT("K2Node_CallFunction_2 F1000000000000000000000000000032"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_2"), MathLibrary, TEXT("Add_DateTimeTimespan"), true)
		+ PinLine(TEXT("F1000000000000000000000000000031"), TEXT("A"), TEXT(""), DateTime, TEXT("K2Node_CallFunction_0 F1000000000000000000000000000011"))
		+ PinLine(TEXT("F1000000000000000000000000000032"), TEXT("B"), TEXT(""), Timespan, TEXT("K2Node_CallFunction_1 F1000000000000000000000000000022"))
		+ PinLine(TEXT("F1000000000000000000000000000033"), TEXT("ReturnValue"), TEXT("EGPD_Output"), DateTime,
			TEXT("K2Node_CallFunction_4 F1000000000000000000000000000051"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_3"), MathLibrary, TEXT("UtcNow"), true)
		+ PinLine(TEXT("F1000000000000000000000000000041"), TEXT("ReturnValue"), TEXT("EGPD_Output"), DateTime,
			TEXT("K2Node_CallFunction_4 F1000000000000000000000000000052"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_4"), MathLibrary, TEXT("Greater_DateTimeDateTime"), true)
		+ PinLine(TEXT("F1000000000000000000000000000051"), TEXT("A"), TEXT(""), DateTime, TEXT("K2Node_CallFunction_2 F1000000000000000000000000000033"))
		+ PinLine(TEXT("F1000000000000000000000000000052"), TEXT("B"), TEXT(""), DateTime, TEXT("K2Node_CallFunction_3 F1000000000000000000000000000041"))
		+ PinLine(TEXT("F1000000000000000000000000000053"), TEXT("ReturnValue"), TEXT("EGPD_Output"), Bool,
			TEXT("K2Node_IfThenElse_0 F1000000000000000000000000000062"))
		+ EndObject + BranchHead
		+ PinLine(TEXT("F1000000000000000000000000000061"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 F1000000000000000000000000000001"))
		+ PinLine(TEXT("F1000000000000000000000000000062"), TEXT("Condition"), TEXT(""), Bool, TEXT("K2Node_CallFunction_4 F1000000000000000000000000000053"))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	// One event, five calls and one branch. The count is fatal on failure, since the checks below
	// look nodes up by name in this set.
	ASSERT_EQ(Pasted.Num(), 7) << "every block is a node";
	// The links are event to branch, Now to Add, FromSeconds to Add, Add to Greater, UtcNow to
	// Greater and Greater to branch. A link that the schema refused, or that was written with a
	// wrong id, would lower the count.
	EXPECT_EQ(LinkEnds(Pasted), 12) << "six links, each seen from both ends";
	const UEdGraphNode* Seconds = FindNamed(Pasted, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(Seconds, nullptr);
	// The literal has to come through as it was written. A pin reset to the function's own
	// default, or a number printed in another format, would differ from "90.0".
	EXPECT_STREQ(TCHAR_TO_UTF8(*Seconds->FindPinChecked(TEXT("Seconds"))->DefaultValue), "90.0");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	// Stricter than a compile without errors: a Blueprint that compiled with warnings gets a
	// different status.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(EngineLibraryNodeTextTest, PastedTagContainerChecksWorkOnTheBlueprintsContainerAndCompile)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Tagged"), AActor::StaticClass());
	// The variable's type needs the struct object itself, not its path. FindObject gives null if
	// the gameplay tags module is not loaded, and the test stops here instead of making a variable
	// without a type.
	UScriptStruct* ContainerStruct = FindObject<UScriptStruct>(nullptr, TEXT("/Script/GameplayTags.GameplayTagContainer"));
	ASSERT_NE(ContainerStruct, nullptr);
	// Must come before the paste. The getter refers to the variable by name on the Blueprint
	// itself (bSelfContext=True), so it can resolve only if OwnedTags is already there.
	AddVariable(TEXT("OwnedTags"), K2::PC_Struct, ContainerStruct);
	const FString Getter = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n")
		TEXT("   VariableReference=(MemberName=\"OwnedTags\",bSelfContext=True)\n");
	// One container variable feeds both a constant reference (HasAnyTags) and a changeable one
	// (AppendGameplayTagContainers), and one made container feeds the second input of both. An
	// output with two links lists them in one string, separated by a comma, and each input names
	// the output in return. Execution runs from the event through the append to the branch, whose
	// condition is the pure tag check.
	const FString Text = BeginPlayHead + PinLine(TEXT("F2000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec,
											  TEXT("K2Node_CallFunction_1 F2000000000000000000000000000031"))
		+ EndObject + Getter
		+ PinLine(TEXT("F2000000000000000000000000000011"), TEXT("OwnedTags"), TEXT("EGPD_Output"), TagContainer,
			TEXT("K2Node_CallFunction_0 F2000000000000000000000000000021,K2Node_CallFunction_1 F2000000000000000000000000000032"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), TagLibrary, TEXT("HasAnyTags"), true)
		+ PinLine(TEXT("F2000000000000000000000000000021"), TEXT("TagContainer"), TEXT(""), TagContainerRef, TEXT("K2Node_VariableGet_0 F2000000000000000000000000000011"))
		+ PinLine(TEXT("F2000000000000000000000000000023"), TEXT("OtherContainer"), TEXT(""), TagContainerRef, TEXT("K2Node_CallFunction_2 F2000000000000000000000000000041"))
		+ PinLine(TEXT("F2000000000000000000000000000022"), TEXT("ReturnValue"), TEXT("EGPD_Output"), Bool,
			TEXT("K2Node_IfThenElse_0 F2000000000000000000000000000062"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_1"), TagLibrary, TEXT("AppendGameplayTagContainers"), false)
		+ PinLine(TEXT("F2000000000000000000000000000031"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 F2000000000000000000000000000001"))
		+ PinLine(TEXT("F2000000000000000000000000000033"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_IfThenElse_0 F2000000000000000000000000000061"))
		+ PinLine(TEXT("F2000000000000000000000000000032"), TEXT("InOutTagContainer"), TEXT(""), TagContainer + TEXT(",PinType.bIsReference=True"),
			TEXT("K2Node_VariableGet_0 F2000000000000000000000000000011"))
		+ PinLine(TEXT("F2000000000000000000000000000034"), TEXT("InTagContainer"), TEXT(""), TagContainerRef, TEXT("K2Node_CallFunction_2 F2000000000000000000000000000041"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_2"), TagLibrary, TEXT("MakeGameplayTagContainerFromTag"), true)
		+ PinLine(TEXT("F2000000000000000000000000000041"), TEXT("ReturnValue"), TEXT("EGPD_Output"), TagContainer,
			TEXT("K2Node_CallFunction_0 F2000000000000000000000000000023,K2Node_CallFunction_1 F2000000000000000000000000000034"))
		+ EndObject + BranchHead
		+ PinLine(TEXT("F2000000000000000000000000000061"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CallFunction_1 F2000000000000000000000000000033"))
		+ PinLine(TEXT("F2000000000000000000000000000062"), TEXT("Condition"), TEXT(""), Bool, TEXT("K2Node_CallFunction_0 F2000000000000000000000000000022"))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	// The event, the getter, three calls and the branch.
	ASSERT_EQ(Pasted.Num(), 6) << "every block is a node";
	// Two exec links (event to append, append to branch), two from the getter, two from the made
	// container, and one from the tag check to the branch's condition make seven, so 14 ends.
	EXPECT_EQ(LinkEnds(Pasted), 14) << "seven links, each seen from both ends";
	const UEdGraphNode* Append = FindNamed(Pasted, TEXT("K2Node_CallFunction_1"));
	ASSERT_NE(Append, nullptr);
	// The text gave one input as a constant reference and the other as a changeable one, yet both
	// read the same here: & marks the reference only. The exec pins, though present in the text,
	// are left out of the description.
	EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Append)),
		"in InOutTagContainer: struct GameplayTagContainer &\nin InTagContainer: struct GameplayTagContainer &");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	// A constant reference the function does not make a term for still needs a wire, as the engine says.
	UEdGraphPin* OtherContainer = FindNamed(Pasted, TEXT("K2Node_CallFunction_0"))->FindPinChecked(TEXT("OtherContainer"));
	// Cuts only the tag check's second input. The made container stays wired to the append call,
	// and the check still feeds the branch, so the compiler still has to deal with it and this one
	// pin is all that it can complain about.
	OtherContainer->BreakAllPinLinks();
	// The whole output is compared, so exactly this message must appear and no other. It uses
	// display names, in which OtherContainer becomes 'Other Container' and HasAnyTags becomes 'Has
	// Any Tags'.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()),
		"The current value of the ' Other Container ' pin is invalid: 'Other Container' in action 'Has Any Tags' must have an input wired into it (\"by ref\" params "
		"expect a valid input to operate on).");
}

TEST_F(EngineLibraryNodeTextTest, APastedComponentTraceTakesTheEnginesDefaultsAndCompilesOnAComponentVariable)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Tracer"), AActor::StaticClass());
	// The getter in the text names this variable, and its class is the one that the trace call's
	// self pin expects. A class that did not fit the function's owner could not be linked as the
	// target.
	AddVariable(TEXT("Body"), K2::PC_Object, FindObject<UClass>(nullptr, PrimitiveComponent));
	// The trace call lists only its execute and self pins. Its other pins are left out on purpose,
	// so that whatever the node shows for them must come from the engine's declaration of the
	// function.
	const FString Text = BeginPlayHead + PinLine(TEXT("F3000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec,
											  TEXT("K2Node_CallFunction_0 F3000000000000000000000000000021"))
		+ EndObject
		+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"K2Node_VariableGet_0\"\n")
		+ TEXT("   VariableReference=(MemberName=\"Body\",bSelfContext=True)\n")
		+ PinLine(TEXT("F3000000000000000000000000000011"), TEXT("Body"), TEXT("EGPD_Output"), ObjectType(PrimitiveComponent),
			TEXT("K2Node_CallFunction_0 F3000000000000000000000000000022"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), PrimitiveComponent, TEXT("K2_LineTraceComponent"), false)
		+ PinLine(TEXT("F3000000000000000000000000000021"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 F3000000000000000000000000000001"))
		+ PinLine(TEXT("F3000000000000000000000000000022"), TEXT("self"), TEXT(""), ObjectType(PrimitiveComponent),
			TEXT("K2Node_VariableGet_0 F3000000000000000000000000000011"))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 3);
	// Two links seen from both ends: the event to the call's execute pin, and the variable to its
	// self pin.
	EXPECT_EQ(LinkEnds(Pasted), 4);
	const UEdGraphNode* Trace = FindNamed(Pasted, TEXT("K2Node_CallFunction_0"));
	ASSERT_NE(Trace, nullptr);
	// The default of bTraceComplex shows that the engine filled in pins the text never mentioned.
	// The self pin is not part of this description, although the text has it.
	EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Trace)),
		"in TraceStart: struct Vector\nin TraceEnd: struct Vector\nin bTraceComplex: bool = true\nin bShowTrace: bool\nin bPersistentShowTrace: bool\n"
		"out HitLocation: struct Vector\nout HitNormal: struct Vector\nout BoneName: name\nout OutHit: struct HitResult\nout ReturnValue: bool");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(EngineLibraryNodeTextTest, PastedWidgetEventsBindTheWidgetsDispatchersWithTheEnginesSignaturesAndCompile)
{
	using namespace EngineLibraryNodeText;
	// Both the parent and the Blueprint class differ from the actor tests: only a UWidgetBlueprint
	// has the widget tree that is filled below.
	MakeBlueprint(TEXT("/Game/Catalogue/WBP_Options"), UUserWidget::StaticClass(), UWidgetBlueprint::StaticClass());
	UWidgetBlueprint* WidgetBlueprint = Cast<UWidgetBlueprint>(Blueprint);
	UCanvasPanel* Root = WidgetBlueprint->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), TEXT("Root"));
	// The tree finds widgets by walking down from its root. Until the panel is set as the root,
	// FindWidget could not see the widgets added to it, and a case that repeats a variable would
	// construct its widget again.
	WidgetBlueprint->WidgetTree->RootWidget = Root;
	// WidgetClass is the bare class name, completed with the UMG module's path below. Signature is
	// the delegate's name without its common suffix. Empty Pins means that the dispatcher passes
	// no parameters, as with OnClicked.
	const struct
	{
		const TCHAR* WidgetClass;
		const TCHAR* Variable;
		const TCHAR* Dispatcher;
		const TCHAR* Signature;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("Button"), TEXT("PlayButton"), TEXT("OnClicked"), TEXT("OnButtonClickedEvent"), TEXT("")},
		{TEXT("Button"), TEXT("PlayButton"), TEXT("OnUnhovered"), TEXT("OnButtonHoverEvent"), TEXT("")},
		{TEXT("CheckBox"), TEXT("MuteBox"), TEXT("OnCheckStateChanged"), TEXT("OnCheckBoxComponentStateChanged"), TEXT("out bIsChecked: bool")},
		{TEXT("Slider"), TEXT("VolumeSlider"), TEXT("OnValueChanged"), TEXT("OnFloatValueChangedEvent"), TEXT("out Value: real/float")},
		{TEXT("Slider"), TEXT("VolumeSlider"), TEXT("OnMouseCaptureEnd"), TEXT("OnMouseCaptureEndEvent"), TEXT("")},
		{TEXT("EditableTextBox"), TEXT("NameBox"), TEXT("OnTextCommitted"), TEXT("OnEditableTextBoxCommittedEvent"),
			TEXT("out Text: text &\nout CommitMethod: byte ETextCommit")},
		{TEXT("EditableText"), TEXT("SeedText"), TEXT("OnTextChanged"), TEXT("OnEditableTextChangedEvent"), TEXT("out Text: text &")},
		{TEXT("ScrollBox"), TEXT("OptionsList"), TEXT("OnScrollBarVisibilityChanged"), TEXT("OnScrollBarVisibilityChangedEvent"),
			TEXT("out NewVisibility: byte ESlateVisibility")},
		{TEXT("ScrollBox"), TEXT("OptionsList"), TEXT("OnUserScrolled"), TEXT("OnUserScrolledEvent"), TEXT("out CurrentOffset: real/float")},
	};
	for (const auto& Case : Cases)
	{
		// Several cases share a widget: the nine rows name six variables, and PlayButton,
		// VolumeSlider and OptionsList come twice. Only the first row with a name creates the
		// widget.
		if (!WidgetBlueprint->WidgetTree->FindWidget(FName(Case.Variable)))
		{
			UClass* WidgetClass = FindObject<UClass>(nullptr, *FString::Printf(TEXT("/Script/UMG.%s"), Case.WidgetClass));
			ASSERT_NE(WidgetClass, nullptr) << TCHAR_TO_UTF8(Case.WidgetClass);
			Root->AddChild(WidgetBlueprint->WidgetTree->ConstructWidget<UWidget>(WidgetClass, Case.Variable));
			// Told to the Blueprint along with each new widget and before the compile, because the
			// tree was changed directly in code and not through the designer.
			WidgetBlueprint->OnVariableAdded(Case.Variable);
		}
	}
	// The bound events need the widgets as members of the generated class, so the class is rebuilt
	// before any event is pasted. A compile that reports something ends the test, as the events
	// would then have nothing reliable to bind to.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	ASSERT_STREQ(TCHAR_TO_UTF8(*Compile()), "");

	// Each event's delegate output is typed by the function the Blueprint makes for it.
	const FString OptionsClass = TEXT("/Script/UMG.WidgetBlueprintGeneratedClass'/Game/Catalogue/WBP_Options.WBP_Options_C'");
	// Counts the node names up, so the events that gather in the one graph have distinct names.
	// The number also becomes part of each event's function name.
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s"), Case.Variable, Case.Dispatcher)));
		// The engine's signature functions carry this suffix, so OnButtonClickedEvent becomes
		// OnButtonClickedEvent__DelegateSignature.
		const FString Signature = FString(Case.Signature) + TEXT("__DelegateSignature");
		const FString Name = FString::Printf(TEXT("K2Node_ComponentBoundEvent_%d"), Index++);
		// The function named in the delegate's type joins the Blueprint, the variable, the node
		// and the signature. For the first case it is
		// BndEvt__WBP_Options_PlayButton_K2Node_ComponentBoundEvent_0_OnButtonClickedEvent__DelegateSignature.
		// The two pin ids are the same in each round, which works because every text is pasted by
		// itself and has no links.
		const FString Text =
			BoundEventHead(*Name, TEXT("WBP_Options"), Case.Variable, *(FString(TEXT("/Script/UMG.")) + Case.WidgetClass), Case.Dispatcher, UMGPackage, *Signature)
			+ PinLine(TEXT("F4000000000000000000000000000001"), TEXT("OutputDelegate"), TEXT("EGPD_Output"),
				DelegateType(OptionsClass, *FString::Printf(TEXT("BndEvt__WBP_Options_%s_%s_%s"), Case.Variable, *Name, *Signature)))
			+ PinLine(TEXT("F4000000000000000000000000000002"), TEXT("then"), TEXT("EGPD_Output"), Exec) + EndObject;
		ExpectPastedBoundEvent(Graph, Text, Case.Pins);
	}
	// Compiles once with all the events in the graph, so a clash between them would show up as
	// well, not only a fault in a single one.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(EngineLibraryNodeTextTest, PastedInstancesOfTheEnginesFurtherStandardMacrosGetTheirPinsAndCompile)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Macros"), AActor::StaticClass());
	// The expected pins include the exec pins, unlike the tables of calls, because a macro's exec
	// inputs and outputs are part of what it declares. Array pins stay wildcards, as nothing is
	// linked to give them a type.
	const struct
	{
		const TCHAR* Macro;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("ForLoopWithBreak"), TEXT("in Exec: exec\nin FirstIndex: int\nin LastIndex: int\nin Break: exec\nout LoopBody: exec\nout Index: int\nout Completed: exec")},
		{TEXT("ReverseForEachLoop"),
			TEXT("in Exec: exec\nin Array: wildcard []\nout LoopBody: exec\nout ArrayIndex: int\nout ArrayElement: wildcard\nout Completed: exec")},
		{TEXT("DoN"), TEXT("in Enter: exec\nin N: int\nin Reset: exec\nout Exit: exec\nout Counter: int")},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Macro));
		// The text has no pin lines at all. It names the macro's graph inside the standard macro
		// library, ending for example in StandardMacros:DoN, and the node has to build its pins
		// from that graph.
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_MacroInstance Name=\"K2Node_MacroInstance_%d\"\n"), Index++)
			+ FString::Printf(TEXT("   MacroGraphReference=(MacroGraph=\"/Script/Engine.EdGraph'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros:%s'\",")
								  TEXT("GraphBlueprint=\"/Script/Engine.Blueprint'/Engine/EditorBlueprintResources/StandardMacros.StandardMacros'\")\n"),
				Case.Macro)
			+ EndObject;
		const TSet<UEdGraphNode*> Pasted = Paste(Text);
		ASSERT_EQ(Pasted.Num(), 1);
		// A set has no index, so the single node is read through an iterator. The count above must
		// hold first, since an empty set has nothing to read.
		const UEdGraphNode* Macro = *Pasted.CreateConstIterator();
		TArray<FString> Lines;
		// Goes over every pin of the node in its own order, so an extra pin or a changed order
		// breaks the comparison as surely as a wrong type.
		for (const UEdGraphPin* Pin : Macro->Pins)
		{
			Lines.Add(DescribeTextPin(Pin));
		}
		EXPECT_STREQ(TCHAR_TO_UTF8(*FString::Join(Lines, TEXT("\n"))), TCHAR_TO_UTF8(Case.Pins));
	}
	// Nothing runs the macros, so the compile leaves them out: the loop over an array of no type yet among them.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
}

TEST_F(EngineLibraryNodeTextTest, PastedPrimaryAssetLoadsTakeTheFactorysInputsAndTheActionsResultAndCompile)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Loader"), AActor::StaticClass());
	// Action is the class of the asynchronous action and Factory is its static function that
	// starts it. In Pins, the inputs are the factory's parameters and the outputs are what the
	// action's dispatcher passes on. The bundle change passes nothing, so its case has no output
	// line.
	const struct
	{
		const TCHAR* Action;
		const TCHAR* Factory;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("AsyncActionLoadPrimaryAsset"), TEXT("AsyncLoadPrimaryAsset"),
			TEXT("out Loaded: object Object\nin WorldContextObject: object Object (hidden)\nin PrimaryAsset: struct PrimaryAssetId\nin LoadBundles: name [] &")},
		{TEXT("AsyncActionLoadPrimaryAssetClassList"), TEXT("AsyncLoadPrimaryAssetClassList"),
			TEXT("out Loaded: class Object [] &\nin WorldContextObject: object Object (hidden)\nin PrimaryAssetList: struct PrimaryAssetId [] &\nin LoadBundles: name [] &")},
		{TEXT("AsyncActionChangePrimaryAssetBundles"), TEXT("AsyncChangeBundleStateForMatchingPrimaryAssets"),
			TEXT("in WorldContextObject: object Object (hidden)\nin NewBundles: name [] &\nin OldBundles: name [] &")},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Factory));
		// Used twice below, because the same class both owns the factory function and is the
		// action that the function returns. The quotes belong to the value in the node text.
		const FString Action = FString::Printf(TEXT("\"/Script/CoreUObject.Class'/Script/Engine.%s'\""), Case.Action);
		// Only the factory, the two classes and the activate function are given. The node must
		// find the function and the dispatcher through them and make its pins from both.
		const FString Text = FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_AsyncAction Name=\"K2Node_AsyncAction_%d\"\n"), Index++)
			+ FString::Printf(TEXT("   ProxyFactoryFunctionName=\"%s\"\n"), Case.Factory) + TEXT("   ProxyFactoryClass=") + Action + TEXT("\n")
			+ TEXT("   ProxyClass=") + Action + TEXT("\n   ProxyActivateFunctionName=\"Activate\"\n") + EndObject;
		const TSet<UEdGraphNode*> Pasted = Paste(Text);
		ASSERT_EQ(Pasted.Num(), 1);
		const UEdGraphNode* Node = *Pasted.CreateConstIterator();
		// Checked by itself because the expected pins list no exec pins, so the comparison below
		// would not notice if this one were absent.
		EXPECT_NE(Node->FindPin(TEXT("Completed"), EGPD_Output), nullptr) << "the action's dispatcher is an exec output";
		EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Node)), TCHAR_TO_UTF8(Case.Pins));
	}
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
}

TEST_F(EngineLibraryNodeTextTest, PastedLightSettersCallTheEnginesLightComponentsAndCompile)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Lamp"), AActor::StaticClass());
	// Owner has a second use in this test: the target pin's class is compared with it after the
	// paste. It must therefore be the exact class that types the pin, so a light actor's setter is
	// listed under the actor's class and not under its component's.
	const TArray<FCallCase> Cases = {
		{TEXT("/Script/Engine.LightComponent"), TEXT("SetBloomTint"), false, TEXT("in NewValue: struct Color")},
		{TEXT("/Script/Engine.LightComponent"), TEXT("SetLightingChannels"), false, TEXT("in bChannel0: bool\nin bChannel1: bool\nin bChannel2: bool")},
		{TEXT("/Script/Engine.LightComponent"), TEXT("SetIESTexture"), false, TEXT("in NewValue: object TextureLightProfile")},
		{TEXT("/Script/Engine.DirectionalLightComponent"), TEXT("SetDynamicShadowCascades"), false, TEXT("in NewValue: int")},
		{TEXT("/Script/Engine.DirectionalLightComponent"), TEXT("SetLightShaftOverrideDirection"), false, TEXT("in NewValue: struct Vector")},
		{TEXT("/Script/Engine.RectLightComponent"), TEXT("SetBarnDoorAngle"), false, TEXT("in NewValue: real/float")},
		// The light actors' own setters and getters, which the engine keeps (deprecated) beside their components'.
		{TEXT("/Script/Engine.PointLight"), TEXT("SetRadius"), false, TEXT("in NewRadius: real/float")},
		{TEXT("/Script/Engine.Light"), TEXT("GetBrightness"), true, TEXT("out ReturnValue: real/float")},
		{TEXT("/Script/Engine.Light"), TEXT("SetLightColor"), false, TEXT("in NewLightColor: struct LinearColor")},
	};
	// The result runs parallel to Cases, so the entry at an index is the node pasted for the case
	// at that index.
	const TArray<const UK2Node_CallFunction*> Calls = ExpectPastedCalls(Graph, Cases);
	for (int32 Index = 0; Index < Cases.Num(); ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s::%s"), Cases[Index].Owner, Cases[Index].Function)));
		// Stops before the pin lookup, which needs a node. The trace above tells which function it
		// was.
		ASSERT_NE(Calls[Index], nullptr);
		// Compares the full path, so a call that resolved to a class of the same name in another
		// module, or to a parent class, would not pass. For SetRadius the target must be
		// /Script/Engine.PointLight.
		EXPECT_STREQ(TCHAR_TO_UTF8(*Calls[Index]->FindPinChecked(K2::PN_Self)->PinType.PinSubCategoryObject->GetPathName()), TCHAR_TO_UTF8(Cases[Index].Owner))
			<< "the target is the light class";
	}
}

TEST_F(EngineLibraryNodeTextTest, PastedComponentInputEventsBindThePrimitiveComponentsDispatchersAndCompile)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Switch"), AActor::StaticClass());
	// The events below bind by this name, so it must match the variable name passed to
	// BoundEventHead.
	AddVariable(TEXT("Panel"), K2::PC_Object, FindObject<UClass>(nullptr, PrimitiveComponent));
	// Gives the generated class its Panel member before an event refers to it. The assertion keeps
	// later failures from being blamed on the events when the Blueprint did not compile in the
	// first place.
	ASSERT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	// The signature has its own column because it cannot be worked out from the dispatcher's name:
	// OnInputTouchEnter uses ComponentBeginTouchOverSignature. The order of the outputs is the
	// signature's too, so the finger comes before the component there, while OnClicked starts with
	// the component.
	const struct
	{
		const TCHAR* Dispatcher;
		const TCHAR* Signature;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("OnClicked"), TEXT("ComponentOnClickedSignature"), TEXT("out TouchedComponent: object PrimitiveComponent\nout ButtonPressed: struct Key")},
		{TEXT("OnEndCursorOver"), TEXT("ComponentEndCursorOverSignature"), TEXT("out TouchedComponent: object PrimitiveComponent")},
		{TEXT("OnInputTouchEnter"), TEXT("ComponentBeginTouchOverSignature"), TEXT("out FingerIndex: byte ETouchIndex\nout TouchedComponent: object PrimitiveComponent")},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Dispatcher));
		const FString Name = FString::Printf(TEXT("K2Node_ComponentBoundEvent_%d"), Index++);
		const FString Signature = FString(Case.Signature) + TEXT("__DelegateSignature");
		// The block holds no pin lines, unlike the widget events, so the outputs that are checked
		// come entirely from the dispatcher's signature.
		ExpectPastedBoundEvent(
			Graph, BoundEventHead(*Name, TEXT("BP_Switch"), TEXT("Panel"), PrimitiveComponent, Case.Dispatcher, EnginePackage, *Signature) + EndObject, Case.Pins);
	}
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(EngineLibraryNodeTextTest, PastedNodesOfTheElementHandleControlRigAndSequencerTypesResolveAndCompile)
{
	using namespace EngineLibraryNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Rigged"), AActor::StaticClass());
	// Names the class in three places: the type of the variable, the owner of the Update call and
	// the class of the bound component. The control rig module has to be loaded for FindObject to
	// turn it into a class.
	const TCHAR* const RigComponent = TEXT("/Script/ControlRig.ControlRigComponent");
	AddVariable(TEXT("Rig"), K2::PC_Object, FindObject<UClass>(nullptr, RigComponent));
	ASSERT_STREQ(TCHAR_TO_UTF8(*Compile()), "");

	// The handle library's comparisons, which the engine's promotable comparisons can also stand for.
	const TCHAR* const HandleLibrary = TEXT("/Script/TypedElementFramework.TypedElementHandleLibrary");
	// The comparisons are pure and take both handles by reference, while Release and Update are
	// impure calls. Update also has a default that must appear as 0.000000.
	const TArray<FCallCase> Calls = {
		{HandleLibrary, TEXT("Equal"), true, TEXT("in LHS: struct ScriptTypedElementHandle &\nin RHS: struct ScriptTypedElementHandle &\nout ReturnValue: bool")},
		{HandleLibrary, TEXT("NotEqual"), true, TEXT("in LHS: struct ScriptTypedElementHandle &\nin RHS: struct ScriptTypedElementHandle &\nout ReturnValue: bool")},
		{HandleLibrary, TEXT("Release"), false, TEXT("in ElementHandle: struct ScriptTypedElementHandle &")},
		{RigComponent, TEXT("Update"), false, TEXT("in DeltaTime: real/float = 0.000000")},
	};
	ExpectPastedCalls(Graph, Calls);

	// The rig component's dispatchers, bound on the Blueprint's component variable.
	const struct
	{
		const TCHAR* Dispatcher;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("OnPostInitializeDelegate"), TEXT("out Component: object ControlRigComponent")},
		{TEXT("OnPreForwardsSolveDelegate"), TEXT("out Component: object ControlRigComponent")},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Dispatcher));
		// Numbered from zero, as these are the first bound events in the graph. The calls pasted
		// before them have another node class and so other names.
		const FString Name = FString::Printf(TEXT("K2Node_ComponentBoundEvent_%d"), Index++);
		ExpectPastedBoundEvent(Graph,
			BoundEventHead(*Name, TEXT("BP_Rigged"), TEXT("Rig"), RigComponent, Case.Dispatcher, TEXT("/Script/ControlRig"),
				TEXT("ControlRigComponentDelegate__DelegateSignature"))
				+ EndObject,
			Case.Pins);
	}

	// A pin typed by the sequencer's transform channel keeps it.
	const FString Literal = TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_EnumLiteral Name=\"K2Node_EnumLiteral_0\"\n")
		TEXT("   Enum=\"/Script/CoreUObject.Enum'/Script/MovieSceneTools.FTransformChannelEnum'\"\n")
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Literal);
	ASSERT_EQ(Pasted.Num(), 1);
	// The lookup asks for an output, so an input that happened to have the same name would not be
	// taken for it.
	const UEdGraphPin* Value = (*Pasted.CreateConstIterator())->FindPin(K2::PN_ReturnValue, EGPD_Output);
	ASSERT_NE(Value, nullptr);
	// The pin holds its type object weakly. Get gives null if the path did not resolve to a live
	// enumeration, and the check below then stops the test before the path is read.
	const UObject* Channel = Value->PinType.PinSubCategoryObject.Get();
	ASSERT_NE(Channel, nullptr) << "the sequencer's tools declare the enumeration";
	EXPECT_STREQ(TCHAR_TO_UTF8(*Channel->GetPathName()), "/Script/MovieSceneTools.FTransformChannelEnum");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	// Covers everything pasted in this test at once: the handle and rig calls, the two bound
	// events and the literal share one graph, and together they must leave neither errors nor
	// warnings.
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}
