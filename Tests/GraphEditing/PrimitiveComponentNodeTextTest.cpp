/*
 * Pastes Blueprint node text in the editor's clipboard form into an empty event graph and checks
 * that Unreal resolves it to the engine's own functions, delegates and properties of primitive
 * components, hit results and physical materials. A test that needs a graph first calls
 * MakeBlueprint, then adds the object variables its text refers to, builds the text from the head,
 * pin and end helpers, and pastes it. The returned nodes are checked for pins, types and wires,
 * and most of these tests finish with a compile that must report nothing. Blueprint and Graph are
 * the state shared by the fixture's methods, so they must point at the live asset whenever a
 * helper or TearDown runs. One test needs no graph and only asks the reflection data which class
 * declares a function.
 */
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_ComponentBoundEvent.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace PrimitiveComponentNodeText
{
	using namespace NodeTextTest;

	const TCHAR* const PrimitiveComponent = TEXT("/Script/Engine.PrimitiveComponent");
	const TCHAR* const GameplayStatics = TEXT("/Script/Engine.GameplayStatics");
	const TCHAR* const PhysicalMaterial = TEXT("/Script/PhysicsCore.PhysicalMaterial");

	const FString Exec = TEXT("PinType.PinCategory=\"exec\"");
	const FString HitResult = StructType(TEXT("/Script/Engine.HitResult"));

	/** A Get of the Blueprint's own variable. */
	FString SelfGet(const TCHAR* NodeName, const TCHAR* Variable)
	{
		// The object is left open on purpose: the caller appends its pin lines and then EndObject.
		// bSelfContext makes the name resolve against the Blueprint that receives the paste, so a
		// variable of that name must have been added to it first.
		return FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"%s\"\n   VariableReference=(MemberName=\"%s\",bSelfContext=True)\n"),
			NodeName, Variable);
	}

	// Left open like the result of SelfGet, so that each test can add the event's "then" pin with
	// its own link before closing the object.
	const FString BeginPlayHead = EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"));
	const FString EndObject = TEXT("End Object\n");

	/** The function a call node of the graph calls, by the node's name; null when the node or its function is missing. */
	const UFunction* CalledFunction(const UEdGraph* Graph, const TCHAR* NodeName)
	{
		// Cast passes null through, so a name that is not in the graph and a node of another class
		// both end in the null return below.
		const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(FindNamed(NodesOf(Graph), NodeName));
		return Call ? Call->GetTargetFunction() : nullptr;
	}
}

/** A Blueprint actor whose event graph starts empty, with component variables to call the engine's components on. */
class PrimitiveComponentNodeTextTest : public testing::Test
{
protected:
	// FindObject, used for the class lookups in these tests, finds only objects already in memory,
	// so the modules have to be loaded before a test body runs.
	void SetUp() override { LoadEditorModules(); }

	void TearDown() override
	{
		// Null in a test that never calls MakeBlueprint, such as the one that only reads
		// declarations.
		if (Blueprint)
		{
			// The package name is read from the Blueprint itself, so this follows whichever object
			// the member points to, including one loaded again from disk.
			UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
		}
	}

	// Must run before AddObjectVariable, Paste or Compile, which work on the two members it fills.
	// It returns void because GoogleTest's ASSERT macros leave the function with a plain return.
	void MakeBlueprint(const TCHAR* Path)
	{
		Blueprint = MakeTestBlueprint(Path, AActor::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	// Adds a member variable that holds an object reference to the class at ClassPath. The pasted
	// text finds it by Name, so the spelling here and in the text must agree.
	void AddObjectVariable(const TCHAR* Name, const TCHAR* ClassPath)
	{
		UClass* Class = FindObject<UClass>(nullptr, ClassPath);
		ASSERT_NE(Class, nullptr) << TCHAR_TO_UTF8(ClassPath);
		// AddMemberVariable reports failure by returning false, for example when the name is
		// already taken, so the result is asserted rather than dropped.
		ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, Name, MakeTestPinType(UEdGraphSchema_K2::PC_Object, NAME_None, Class)));
	}

	// The namespace has to be spelled out here and in Compile: inside the class the member's name
	// hides the free function of the same name, and an unqualified call would look up the member
	// itself.
	TSet<UEdGraphNode*> Paste(const FString& Text) { return NodeTextTest::Paste(Graph, Text); }
	FString Compile() { return NodeTextTest::Compile(Blueprint); }

	// GoogleTest builds a new fixture for each test and destroys it after TearDown, so the project
	// outlives the unloading of the test package.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(PrimitiveComponentNodeTextTest, PastedCallsOfThePrimitiveComponentAndTheHitFunctionsGetTheEnginesPinsAndPurity)
{
	using namespace PrimitiveComponentNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_PrimitiveCalls"));
	// A row gives the owner's path, the function, whether the call is pure, and the expected pins,
	// one per line in order. A pin reads as direction, name and type, followed where it applies by
	// "&" for a reference, "[]" for an array, a default after "=", or "(advanced)". So "in
	// Tolerance: real/float = 0.200000" is a float input that starts at 0.2. Exec and target pins
	// are not part of the lists; the flag covers purity.
	const TArray<FCallCase> Cases = {
		// A force takes the root body and a real force unless told otherwise.
		{PrimitiveComponent, TEXT("AddForce"), false, TEXT("in Force: struct Vector\nin BoneName: name\nin bAccelChange: bool")},
		{PrimitiveComponent, TEXT("AddAngularImpulseInDegrees"), false, TEXT("in Impulse: struct Vector\nin BoneName: name\nin bVelChange: bool")},
		// Not const in the engine, so a call with exec pins; the angular one is const and so pure.
		{PrimitiveComponent, TEXT("GetPhysicsLinearVelocity"), false, TEXT("in BoneName: name\nout ReturnValue: struct Vector")},
		{PrimitiveComponent, TEXT("GetPhysicsAngularVelocityInDegrees"), true, TEXT("in BoneName: name\nout ReturnValue: struct Vector")},
		{PrimitiveComponent, TEXT("SetMassOverrideInKg"), false, TEXT("in BoneName: name\nin MassInKg: real/float = 1.000000\nin bOverrideMass: bool = true")},
		{PrimitiveComponent, TEXT("SetMaxDepenetrationVelocity"), false, TEXT("in BoneName: name\nin InMaxDepenetrationVelocity: real/float = -1.000000")},
		// A const input by reference and an output beside the return value.
		{PrimitiveComponent, TEXT("GetClosestPointOnCollision"), true,
			TEXT("in Point: struct Vector &\nout OutPointOnBody: struct Vector\nin BoneName: name\nout ReturnValue: real/float")},
		{PrimitiveComponent, TEXT("WasRecentlyRendered"), true, TEXT("in Tolerance: real/float = 0.200000\nout ReturnValue: bool")},
		{PrimitiveComponent, TEXT("SetConstraintMode"), false, TEXT("in ConstraintMode: byte EDOFMode")},
		{PrimitiveComponent, TEXT("SetCustomDepthStencilWriteMask"), false, TEXT("in WriteMaskBit: byte ERendererStencilMask")},
		{PrimitiveComponent, TEXT("IsExcludedFromHLODLevel"), true, TEXT("in HLODLevel: byte EHLODLevelExclusion\nout ReturnValue: bool")},
		{PrimitiveComponent, TEXT("SetWalkableSlopeOverride"), false, TEXT("in NewOverride: struct WalkableSlopeOverride &")},
		{PrimitiveComponent, TEXT("CopyArrayOfMoveIgnoreActors"), false, TEXT("out ReturnValue: object Actor []")},
		{PrimitiveComponent, TEXT("GetMaterialFromCollisionFaceIndex"), true,
			TEXT("in FaceIndex: int\nout SectionIndex: int\nout ReturnValue: object MaterialInterface")},
		{PrimitiveComponent, TEXT("SetPhysMaterialOverride"), false, TEXT("in NewPhysMaterial: object PhysicalMaterial")},
		{PrimitiveComponent, TEXT("SetCustomPrimitiveDataVector4"), false, TEXT("in DataIndex: int\nin Value: struct Vector4")},
		{PrimitiveComponent, TEXT("SetVectorParameterForDefaultCustomPrimitiveData"), false, TEXT("in ParameterName: name\nin Value: struct Vector4")},
		// Declared by the scene and mesh components, which the engine's text names as their owners.
		{TEXT("/Script/Engine.SceneComponent"), TEXT("IsSimulatingPhysics"), true, TEXT("in BoneName: name\nout ReturnValue: bool")},
		{TEXT("/Script/Engine.MeshComponent"), TEXT("SetScalarParameterValueOnMaterials"), false, TEXT("in ParameterName: name\nin ParameterValue: real/float")},
		{TEXT("/Script/Engine.MaterialInterface"), TEXT("GetPhysicalMaterial"), true, TEXT("out ReturnValue: object PhysicalMaterial")},
		{GameplayStatics, TEXT("GetSurfaceType"), true, TEXT("in Hit: struct HitResult &\nout ReturnValue: byte EPhysicalSurface")},
		// From the fourth parameter on, the break folds its outputs away.
		{GameplayStatics, TEXT("BreakHitResult"), true,
			TEXT("in Hit: struct HitResult &\nout bBlockingHit: bool\nout bInitialOverlap: bool\nout Time: real/float (advanced)\nout Distance: real/float (advanced)\n")
			TEXT("out Location: struct Vector (advanced)\nout ImpactPoint: struct Vector (advanced)\nout Normal: struct Vector (advanced)\n")
			TEXT("out ImpactNormal: struct Vector (advanced)\nout PhysMat: object PhysicalMaterial (advanced)\nout HitActor: object Actor (advanced)\n")
			TEXT("out HitComponent: object PrimitiveComponent (advanced)\nout HitBoneName: name (advanced)\nout BoneName: name (advanced)\n")
			TEXT("out HitItem: int (advanced)\nout ElementIndex: int (advanced)\nout FaceIndex: int (advanced)\nout TraceStart: struct Vector (advanced)\n")
			TEXT("out TraceEnd: struct Vector (advanced)")},
	};
	// The calls are pasted on their own, without variables or wires, which is why this test adds
	// no member variable and does not compile.
	ExpectPastedCalls(Graph, Cases, EPinsShown::Visible);
}

TEST_F(PrimitiveComponentNodeTextTest, FunctionsLiveOnTheClassThatDeclaresThemInTheEngine)
{
	using namespace PrimitiveComponentNodeText;
	// The false rows matter as much as the true ones: node text names the declaring class as the
	// owner, and these rows pin down that PrimitiveComponent is not that class for the three
	// functions.
	const struct
	{
		const TCHAR* Class;
		const TCHAR* Function;
		bool bDeclared;
	} Cases[] = {
		{PrimitiveComponent, TEXT("SetScalarParameterValueOnMaterials"), false},
		{PrimitiveComponent, TEXT("SetVectorParameterValueOnMaterials"), false},
		{PrimitiveComponent, TEXT("IsSimulatingPhysics"), false},
		{TEXT("/Script/Engine.MeshComponent"), TEXT("SetVectorParameterValueOnMaterials"), true},
		{TEXT("/Script/Engine.SceneComponent"), TEXT("IsSimulatingPhysics"), true},
		{PrimitiveComponent, TEXT("K2_IsQueryCollisionEnabled"), true},
		{PrimitiveComponent, TEXT("SetAllPhysicsAngularVelocityInDegrees"), true},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s::%s"), Case.Class, Case.Function)));
		const UClass* Class = FindObject<UClass>(nullptr, Case.Class);
		ASSERT_NE(Class, nullptr);
		// ExcludeSuper is what gives the check its meaning. PrimitiveComponent derives from
		// SceneComponent, so a search that included parents would find IsSimulatingPhysics there
		// and the row expecting false would fail.
		const UFunction* Own = Class->FindFunctionByName(Case.Function, EIncludeSuperFlag::ExcludeSuper);
		EXPECT_EQ(Own != nullptr, Case.bDeclared);
	}
	// A subclass still reaches what its parent declares.
	const UClass* StaticMesh = FindObject<UClass>(nullptr, TEXT("/Script/Engine.StaticMeshComponent"));
	ASSERT_NE(StaticMesh, nullptr);
	// Without the flag the search climbs the parents. StaticMeshComponent derives from
	// MeshComponent, which holds this function, and further up from SceneComponent, which holds
	// the next one.
	EXPECT_NE(StaticMesh->FindFunctionByName(TEXT("SetScalarParameterValueOnMaterials")), nullptr);
	EXPECT_NE(StaticMesh->FindFunctionByName(TEXT("IsSimulatingPhysics")), nullptr);
}

TEST_F(PrimitiveComponentNodeTextTest, PastedPhysicsEventsBindTheComponentsWakeSleepAndStateDispatchersAndCompile)
{
	using namespace PrimitiveComponentNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Sleeper"));
	AddObjectVariable(TEXT("Body"), PrimitiveComponent);
	// Signature holds only the stem of the delegate's name, as the loop adds the common ending.
	// Note that the third stem does not end in "Signature" like the other two.
	const struct
	{
		const TCHAR* Dispatcher;
		const TCHAR* Signature;
		const TCHAR* Pins;
	} Cases[] = {
		{TEXT("OnComponentWake"), TEXT("ComponentWakeSignature"), TEXT("out WakingComponent: object PrimitiveComponent\nout BoneName: name")},
		{TEXT("OnComponentSleep"), TEXT("ComponentSleepSignature"), TEXT("out SleepingComponent: object PrimitiveComponent\nout BoneName: name")},
		{TEXT("OnComponentPhysicsStateChanged"), TEXT("ComponentPhysicsStateChanged"),
			TEXT("out ChangedComponent: object PrimitiveComponent\nout StateChange: byte EComponentPhysicsStateChange")},
	};
	// The three events go into the same graph, so the counter gives each node a name of its own,
	// from K2Node_ComponentBoundEvent_0 to K2Node_ComponentBoundEvent_2.
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Dispatcher));
		const FString Name = FString::Printf(TEXT("K2Node_ComponentBoundEvent_%d"), Index++);
		// Unreal names the function behind a delegate type with this suffix, so the first row
		// becomes ComponentWakeSignature__DelegateSignature.
		const FString Signature = FString(Case.Signature) + TEXT("__DelegateSignature");
		// The head repeats the asset name from MakeBlueprint and the variable name from
		// AddObjectVariable, so a change to either has to be made here too. No pin lines are
		// given: the expected pins must come from the delegate's signature, not from the text.
		const UK2Node_ComponentBoundEvent* Event = ExpectPastedBoundEvent(Graph,
			BoundEventHead(*Name, TEXT("BP_Sleeper"), TEXT("Body"), PrimitiveComponent, Case.Dispatcher, TEXT("/Script/CoreUObject.Package'/Script/Engine'"), *Signature) + EndObject,
			Case.Pins, EPinsShown::Visible);
		ASSERT_NE(Event, nullptr);
		// This flag marks a delegate that Blueprints may bind to, so the check shows that the
		// event reached the engine's real dispatcher property.
		EXPECT_TRUE(Event->GetTargetDelegateProperty()->HasAnyPropertyFlags(CPF_BlueprintAssignable));
	}
	// Compiled once after the loop, so the three bound events have to work side by side in one
	// Blueprint. BS_UpToDate is stricter than a successful compile, since Unreal has a separate
	// status for one with warnings.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(PrimitiveComponentNodeTextTest, PastedGetsOfComponentAndPhysicalMaterialPropertiesHaveTheEnginesTypesAndCompile)
{
	using namespace PrimitiveComponentNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Surfaces"));
	AddObjectVariable(TEXT("Body"), PrimitiveComponent);
	AddObjectVariable(TEXT("Surface"), PhysicalMaterial);
	// Owner serves twice: it is the class the property is read from and the type of the variable
	// wired in as the target. Variable must therefore be the one added above with that same class,
	// Body or Surface.
	const struct
	{
		const TCHAR* Owner;
		const TCHAR* Variable;
		const TCHAR* Property;
		const TCHAR* Pin;
	} Cases[] = {
		{PrimitiveComponent, TEXT("Body"), TEXT("CanCharacterStepUpOn"), TEXT("out CanCharacterStepUpOn: byte ECanBeCharacterBase")},
		{PrimitiveComponent, TEXT("Body"), TEXT("LightingChannels"), TEXT("out LightingChannels: struct LightingChannels")},
		{PrimitiveComponent, TEXT("Body"), TEXT("RuntimeVirtualTextures"), TEXT("out RuntimeVirtualTextures: object RuntimeVirtualTexture []")},
		{PrimitiveComponent, TEXT("Body"), TEXT("FirstPersonPrimitiveType"), TEXT("out FirstPersonPrimitiveType: byte EFirstPersonPrimitiveType")},
		{PrimitiveComponent, TEXT("Body"), TEXT("bGenerateOverlapEvents"), TEXT("out bGenerateOverlapEvents: bool")},
		{PhysicalMaterial, TEXT("Surface"), TEXT("SurfaceType"), TEXT("out SurfaceType: byte EPhysicalSurface")},
		{PhysicalMaterial, TEXT("Surface"), TEXT("Friction"), TEXT("out Friction: real/float")},
		{PhysicalMaterial, TEXT("Surface"), TEXT("Strength"), TEXT("out Strength: struct PhysicalMaterialStrength")},
	};
	int32 Index = 0;
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Property));
		const FString Source = FString::Printf(TEXT("K2Node_VariableGet_S%d"), Index);
		const FString Member = FString::Printf(TEXT("K2Node_VariableGet_M%d"), Index);
		// A pin id is a GUID written as 32 hex digits: the two-character prefix plus a number
		// padded to 30 digits. Two ids per row keep them unique in the shared graph; row 3 gets
		// the numbers 6 and 7.
		const FString SourcePin = FString::Printf(TEXT("F5%030d"), Index * 2);
		const FString TargetPin = FString::Printf(TEXT("F5%030d"), Index * 2 + 1);
		++Index;
		// Two nodes make up the text: a get of the Blueprint's variable, and a get of the property
		// on the class named by MemberParent. The variable's output and the property's self pin
		// each name the other's node and pin id, so the wire is described from both sides.
		const FString Text = SelfGet(*Source, Case.Variable)
			+ PinLine(*SourcePin, Case.Variable, TEXT("EGPD_Output"), ObjectType(Case.Owner), *FString::Printf(TEXT("%s %s"), *Member, *TargetPin)) + EndObject
			+ FString::Printf(TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_VariableGet Name=\"%s\"\n"), *Member)
			+ FString::Printf(TEXT("   VariableReference=(MemberParent=\"/Script/CoreUObject.Class'%s'\",MemberName=\"%s\")\n"), Case.Owner, Case.Property)
			+ PinLine(*TargetPin, TEXT("self"), TEXT(""), ObjectType(Case.Owner), *FString::Printf(TEXT("%s %s"), *Source, *SourcePin)) + EndObject;
		const TSet<UEdGraphNode*> Pasted = Paste(Text);
		// Paste returns the nodes of this row only, although the graph keeps those of earlier
		// rows, so the count stays at two on each pass.
		ASSERT_EQ(Pasted.Num(), 2);
		// A wire is counted once at each of its pins, so the single link between the two gets
		// makes two ends.
		EXPECT_EQ(LinkEnds(Pasted), 2) << "the target stays wired to the variable";
		const UK2Node_VariableGet* Get = Cast<UK2Node_VariableGet>(FindNamed(Pasted, *Member));
		ASSERT_NE(Get, nullptr);
		ASSERT_NE(Get->GetPropertyForVariable(), nullptr) << "the owner declares the property";
		// Blueprint graphs may only read properties that carry this flag, so it is checked beside
		// the pin's type.
		EXPECT_TRUE(Get->GetPropertyForVariable()->HasAnyPropertyFlags(CPF_BlueprintVisible));
		// The expected text holds the value output alone; the wired self pin is not listed in it.
		EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Get, EPinsShown::Visible)), TCHAR_TO_UTF8(Case.Pin));
	}
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(PrimitiveComponentNodeTextTest, APastedHitsPhysicalMaterialFeedsTheOverrideCompilesAndSurvivesSaveAndReload)
{
	using namespace PrimitiveComponentNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Ricochet"));
	AddObjectVariable(TEXT("Body"), PrimitiveComponent);
	const FString Body = ObjectType(PrimitiveComponent);
	// Execution runs from BeginPlay to the line trace and on to SetPhysMaterialOverride.
	// BreakHitResult is pure, so it has no exec pins and is reached only by data: OutHit goes into
	// Hit, and PhysMat goes into NewPhysMaterial. The Body variable is the target of both
	// component calls. The last two digits of a pin id group pins by node: 01 for the event, 11
	// for the get, 21 to 24 for the trace, 31 and 32 for the break, 41 to 43 for the setter.
	const FString Text = BeginPlayHead
		+ PinLine(TEXT("F6000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_0 F6000000000000000000000000000021"))
		+ EndObject + SelfGet(TEXT("K2Node_VariableGet_0"), TEXT("Body"))
		+ PinLine(TEXT("F6000000000000000000000000000011"), TEXT("Body"), TEXT("EGPD_Output"), Body,
			TEXT("K2Node_CallFunction_0 F6000000000000000000000000000022,K2Node_CallFunction_1 F6000000000000000000000000000042"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), PrimitiveComponent, TEXT("K2_LineTraceComponent"), false)
		+ PinLine(TEXT("F6000000000000000000000000000021"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 F6000000000000000000000000000001"))
		+ PinLine(TEXT("F6000000000000000000000000000023"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_1 F6000000000000000000000000000041"))
		+ PinLine(TEXT("F6000000000000000000000000000022"), TEXT("self"), TEXT(""), Body, TEXT("K2Node_VariableGet_0 F6000000000000000000000000000011"))
		+ PinLine(TEXT("F6000000000000000000000000000024"), TEXT("OutHit"), TEXT("EGPD_Output"), HitResult, TEXT("K2Node_CallFunction_2 F6000000000000000000000000000031"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_2"), GameplayStatics, TEXT("BreakHitResult"), true)
		+ PinLine(TEXT("F6000000000000000000000000000031"), TEXT("Hit"), TEXT(""), HitResult + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True"),
			TEXT("K2Node_CallFunction_0 F6000000000000000000000000000024"))
		+ PinLine(TEXT("F6000000000000000000000000000032"), TEXT("PhysMat"), TEXT("EGPD_Output"), ObjectType(PhysicalMaterial),
			TEXT("K2Node_CallFunction_1 F6000000000000000000000000000043"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_1"), PrimitiveComponent, TEXT("SetPhysMaterialOverride"), false)
		+ PinLine(TEXT("F6000000000000000000000000000041"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CallFunction_0 F6000000000000000000000000000023"))
		+ PinLine(TEXT("F6000000000000000000000000000042"), TEXT("self"), TEXT(""), Body, TEXT("K2Node_VariableGet_0 F6000000000000000000000000000011"))
		+ PinLine(TEXT("F6000000000000000000000000000043"), TEXT("NewPhysMaterial"), TEXT(""), ObjectType(PhysicalMaterial),
			TEXT("K2Node_CallFunction_2 F6000000000000000000000000000032"))
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 5);
	// Six wires with two ends each: two for execution, two from Body to the self pins, one for the
	// hit and one for the material.
	EXPECT_EQ(LinkEnds(Pasted), 12) << "every wire of the text keeps both ends";
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// From here on the loaded copy is the one under test. Both members have to move to it, because
	// Compile and TearDown go through Blueprint and the lookups below go through Graph.
	Blueprint = Reloaded;
	Graph = FBlueprintEditorUtils::FindEventGraph(Reloaded);
	ASSERT_NE(Graph, nullptr);
	// The checks after the reload repeat earlier ones, so this label tells a failure here from one
	// before the save.
	SCOPED_TRACE("saved and loaded again");
	// Owner is the short class name, not a path as in the other tables, because it is compared
	// with GetName of the function's owner class.
	const struct
	{
		const TCHAR* Node;
		const TCHAR* Owner;
		const TCHAR* Function;
	} Calls[] = {
		{TEXT("K2Node_CallFunction_0"), TEXT("PrimitiveComponent"), TEXT("K2_LineTraceComponent")},
		{TEXT("K2Node_CallFunction_1"), TEXT("PrimitiveComponent"), TEXT("SetPhysMaterialOverride")},
		{TEXT("K2Node_CallFunction_2"), TEXT("GameplayStatics"), TEXT("BreakHitResult")},
	};
	for (const auto& Call : Calls)
	{
		// Resolving the function again from the loaded node shows that the saved reference still
		// leads to the declaring class, not merely that a node of that name exists.
		const UFunction* Function = CalledFunction(Graph, Call.Node);
		ASSERT_NE(Function, nullptr) << TCHAR_TO_UTF8(Call.Node);
		EXPECT_STREQ(TCHAR_TO_UTF8(*Function->GetName()), TCHAR_TO_UTF8(Call.Function));
		EXPECT_STREQ(TCHAR_TO_UTF8(*Function->GetOwnerClass()->GetName()), TCHAR_TO_UTF8(Call.Owner));
	}
	// The whole graph can be counted here because it was empty before the paste, so the same
	// twelve link ends must come back.
	EXPECT_EQ(LinkEnds(NodesOf(Graph)), 12);
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Reloaded->Status, BS_UpToDate);
}

TEST_F(PrimitiveComponentNodeTextTest, ASplitHitOfAPastedTraceKeepsTheBreaksPinsAndItsPhysicalMaterialLinkAndCompiles)
{
	using namespace PrimitiveComponentNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_SplitHit"));
	AddObjectVariable(TEXT("Body"), PrimitiveComponent);
	// The trace's OutHit pin is split in this test, so no break node is needed: the sub-pin
	// OutHit_PhysMat is wired straight to the setter.
	const FString Body = ObjectType(PrimitiveComponent);
	// A split hit result takes the native break's outputs as its sub-pins.
	const struct
	{
		const TCHAR* Member;
		FString Type;
	} Members[] = {
		{TEXT("bBlockingHit"), TEXT("PinType.PinCategory=\"bool\"")},
		{TEXT("bInitialOverlap"), TEXT("PinType.PinCategory=\"bool\"")},
		{TEXT("Time"), TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\"")},
		{TEXT("Location"), StructType(TEXT("/Script/CoreUObject.Vector"))},
		{TEXT("PhysMat"), ObjectType(PhysicalMaterial)},
		{TEXT("HitActor"), ObjectType(TEXT("/Script/Engine.Actor"))},
	};
	// Only six members of the hit are written out, and the parent pin is expected to end up with
	// exactly that many sub-pins.
	const int32 MemberCount = static_cast<int32>(UE_ARRAY_COUNT(Members));
	// 104 is 100 plus 4, the position of PhysMat in Members. Moving that row or adding one before
	// it changes the id the loop gives the pin, and this number must follow.
	const FString PhysMatId = FString::Printf(TEXT("K2Node_CallFunction_0 F7%030d"), 104);
	FString SubPinIds;
	FString SubPins;
	// Builds two texts in step: SubPinIds, the list the parent pin carries, and SubPins, the pin
	// lines themselves. For index 4 that is an id ending in 104 and a pin named OutHit_PhysMat.
	for (int32 Index = 0; Index < MemberCount; ++Index)
	{
		const FString Id = FString::Printf(TEXT("F7%030d"), 100 + Index);
		SubPinIds += FString::Printf(TEXT("K2Node_CallFunction_0 %s,"), *Id);
		const bool bPhysMat = FCString::Strcmp(Members[Index].Member, TEXT("PhysMat")) == 0;
		FString Line = FString::Printf(TEXT("   CustomProperties Pin (PinId=%s,PinName=\"OutHit_%s\",Direction=\"EGPD_Output\",%s,"), *Id, Members[Index].Member, *Members[Index].Type);
		// Only the material's sub-pin has a wire, and it names the setter's NewPhysMaterial pin,
		// whose own line points back through PhysMatId.
		Line += bPhysMat ? TEXT("LinkedTo=(K2Node_CallFunction_1 F7000000000000000000000000000043,),") : TEXT("");
		// The id ending in 24 is the OutHit pin in the text below. Parent and children name each
		// other, so both sides have to use the same ids.
		SubPins += Line + TEXT("ParentPin=K2Node_CallFunction_0 F7000000000000000000000000000024,)\n");
	}
	// OutHit is written by hand because it needs a SubPins list and bHidden, which the PinLine
	// calls have no argument for. It is hidden as its sub-pins stand in its place, and it carries
	// no link of its own.
	const FString Text = BeginPlayHead
		+ PinLine(TEXT("F7000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_0 F7000000000000000000000000000021"))
		+ EndObject + SelfGet(TEXT("K2Node_VariableGet_0"), TEXT("Body"))
		+ PinLine(TEXT("F7000000000000000000000000000011"), TEXT("Body"), TEXT("EGPD_Output"), Body,
			TEXT("K2Node_CallFunction_0 F7000000000000000000000000000022,K2Node_CallFunction_1 F7000000000000000000000000000042"))
		+ EndObject + CallHead(TEXT("K2Node_CallFunction_0"), PrimitiveComponent, TEXT("K2_LineTraceComponent"), false)
		+ PinLine(TEXT("F7000000000000000000000000000021"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_Event_0 F7000000000000000000000000000001"))
		+ PinLine(TEXT("F7000000000000000000000000000023"), TEXT("then"), TEXT("EGPD_Output"), Exec, TEXT("K2Node_CallFunction_1 F7000000000000000000000000000041"))
		+ PinLine(TEXT("F7000000000000000000000000000022"), TEXT("self"), TEXT(""), Body, TEXT("K2Node_VariableGet_0 F7000000000000000000000000000011"))
		+ FString::Printf(TEXT("   CustomProperties Pin (PinId=F7000000000000000000000000000024,PinName=\"OutHit\",Direction=\"EGPD_Output\",%s,SubPins=(%s),bHidden=True,)\n"),
			*HitResult, *SubPinIds)
		+ SubPins + EndObject + CallHead(TEXT("K2Node_CallFunction_1"), PrimitiveComponent, TEXT("SetPhysMaterialOverride"), false)
		+ PinLine(TEXT("F7000000000000000000000000000041"), TEXT("execute"), TEXT(""), Exec, TEXT("K2Node_CallFunction_0 F7000000000000000000000000000023"))
		+ PinLine(TEXT("F7000000000000000000000000000042"), TEXT("self"), TEXT(""), Body, TEXT("K2Node_VariableGet_0 F7000000000000000000000000000011"))
		+ PinLine(TEXT("F7000000000000000000000000000043"), TEXT("NewPhysMaterial"), TEXT(""), ObjectType(PhysicalMaterial),
			*PhysMatId)
		+ EndObject;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 4);
	// Five wires with two ends each: two for execution, two from Body and one for the material.
	// The link between a parent pin and its sub-pins is not a wire and adds nothing.
	EXPECT_EQ(LinkEnds(Pasted), 10) << "every wire of the text keeps both ends";
	const UEdGraphPin* PhysMat = nullptr;
	for (const UEdGraphNode* Node : Pasted)
	{
		// Keeps the first match. FindPin gives null on the nodes without such a pin, so the order
		// of the set does not matter.
		PhysMat = PhysMat ? PhysMat : Node->FindPin(TEXT("OutHit_PhysMat"));
	}
	ASSERT_NE(PhysMat, nullptr);
	ASSERT_NE(PhysMat->ParentPin, nullptr);
	EXPECT_STREQ(TCHAR_TO_UTF8(*PhysMat->ParentPin->PinName.ToString()), "OutHit");
	EXPECT_EQ(PhysMat->ParentPin->SubPins.Num(), MemberCount);
	// Asserted, not merely expected, because the next line reads the first link.
	ASSERT_EQ(PhysMat->LinkedTo.Num(), 1);
	EXPECT_STREQ(TCHAR_TO_UTF8(*PhysMat->LinkedTo[0]->PinName.ToString()), "NewPhysMaterial");
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}

TEST_F(PrimitiveComponentNodeTextTest, APastedCollisionSetterKeepsEachOfTheEnginesCollisionModesAndCompiles)
{
	using namespace PrimitiveComponentNodeText;
	MakeBlueprint(TEXT("/Game/Catalogue/BP_Probe"));
	AddObjectVariable(TEXT("Body"), PrimitiveComponent);
	const FString Body = ObjectType(PrimitiveComponent);
	// An enum pin is a byte pin whose sub-category object is the enum, so the type is spelled out
	// here instead of coming from ObjectType or StructType.
	const FString CollisionEnabled = TEXT("PinType.PinCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.ECollisionEnabled'\"");
	// The probe modes report contacts without blocking; the engine has had them beside the four older modes since 5.3.
	const TCHAR* const Modes[] = {TEXT("NoCollision"), TEXT("QueryAndPhysics"), TEXT("ProbeOnly"), TEXT("QueryAndProbe")};
	// The event's object is still open at this point. Its pin is added on the first pass of the
	// loop, while the setter nodes gather in Calls and are appended at the end.
	FString Text = BeginPlayHead;
	// Together with PreviousNode this names the exec output that the next setter's execute pin
	// links back to. It starts at the event's own "then" pin.
	FString PreviousThen = TEXT("F8000000000000000000000000000001");
	FString PreviousNode = TEXT("K2Node_Event_0");
	FString BodyLinks;
	FString Calls;
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Modes)); ++Index)
	{
		const FString Node = FString::Printf(TEXT("K2Node_CallFunction_%d"), Index);
		// Each node takes a block of ten numbers, with execute, self, then and NewType at offsets
		// 0 to 3. The third setter, index 2, therefore uses 120 to 123.
		const FString Execute = FString::Printf(TEXT("F8%030d"), 100 + Index * 10);
		const FString Self = FString::Printf(TEXT("F8%030d"), 101 + Index * 10);
		const FString Then = FString::Printf(TEXT("F8%030d"), 102 + Index * 10);
		const FString NewType = FString::Printf(TEXT("F8%030d"), 103 + Index * 10);
		// The forward link has to give the next node's execute id before that node is written, so
		// it repeats the same formula: index 1 points to K2Node_CallFunction_2 and number 120. The
		// last setter has nothing after it and gets an empty link.
		const FString Next = Index + 1 < static_cast<int32>(UE_ARRAY_COUNT(Modes)) ? FString::Printf(TEXT("K2Node_CallFunction_%d F8%030d"), Index + 1, 100 + (Index + 1) * 10) : FString();
		BodyLinks += Node + TEXT(" ") + Self + TEXT(",");
		Calls += CallHead(*Node, PrimitiveComponent, TEXT("SetCollisionEnabled"), false)
			+ PinLine(*Execute, TEXT("execute"), TEXT(""), Exec, *(PreviousNode + TEXT(" ") + PreviousThen))
			+ PinLine(*Then, TEXT("then"), TEXT("EGPD_Output"), Exec, *Next)
			+ PinLine(*Self, TEXT("self"), TEXT(""), Body, TEXT("K2Node_VariableGet_0 F8000000000000000000000000000011"))
			+ FString::Printf(TEXT("   CustomProperties Pin (PinId=%s,PinName=\"NewType\",%s,DefaultValue=\"%s\",)\n"), *NewType, *CollisionEnabled, Modes[Index])
			+ EndObject;
		// Only the first setter follows the event, so the event's pin is written and its object
		// closed once, before any other node is added to Text.
		if (Index == 0)
		{
			Text += PinLine(TEXT("F8000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), Exec, *(Node + TEXT(" ") + Execute)) + EndObject;
		}
		// Moved on only after the node's text is built, since its execute line still needs the
		// previous node and pin.
		PreviousNode = Node;
		PreviousThen = Then;
	}
	// Drops the comma left after the last entry. The variable's get is written only now because
	// its pin must list the self pins of all four setters.
	BodyLinks.LeftChopInline(1);
	Text += SelfGet(TEXT("K2Node_VariableGet_0"), TEXT("Body")) + PinLine(TEXT("F8000000000000000000000000000011"), TEXT("Body"), TEXT("EGPD_Output"), Body, *BodyLinks)
		+ EndObject + Calls;
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	// The event, the get of Body and one setter for each mode, six nodes in all.
	ASSERT_EQ(Pasted.Num(), 2 + static_cast<int32>(UE_ARRAY_COUNT(Modes)));
	for (int32 Index = 0; Index < static_cast<int32>(UE_ARRAY_COUNT(Modes)); ++Index)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Modes[Index]));
		const FString Node = FString::Printf(TEXT("K2Node_CallFunction_%d"), Index);
		const UEdGraphNode* Call = FindNamed(Pasted, *Node);
		ASSERT_NE(Call, nullptr);
		const UEdGraphPin* NewType = Call->FindPin(TEXT("NewType"));
		ASSERT_NE(NewType, nullptr);
		// The default is kept as the short enumerator name from the text. A mode the engine did
		// not accept for this pin would show up here or in the compile below.
		EXPECT_STREQ(TCHAR_TO_UTF8(*NewType->DefaultValue), TCHAR_TO_UTF8(Modes[Index]));
	}
	const UEnum* Enum = FindObject<UEnum>(nullptr, TEXT("/Script/Engine.ECollisionEnabled"));
	ASSERT_NE(Enum, nullptr);
	// GetValueByName gives INDEX_NONE for an unknown name, so this proves that the newer mode
	// exists as well as its number. Counted from zero, the four older modes take 0 to 3 and the
	// two probe modes 4 and 5.
	EXPECT_EQ(Enum->GetValueByName(TEXT("ECollisionEnabled::QueryAndProbe")), 5);
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}
