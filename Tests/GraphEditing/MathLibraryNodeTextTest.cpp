/*
 * Checks how Blueprint call nodes come out for the functions of the engine's math library, both
 * when pasted as text and when made straight from the reflected functions. The fixture gives each
 * test an Actor Blueprint with an empty event graph and unloads its package afterwards. One test
 * compares pasted calls with written-out pin lists, two go over the reflected library and the
 * structs it makes or breaks, and the last pastes a linked chain, compiles it, saves and reloads
 * it and looks at the pins again. The library is found by path among loaded objects, so SetUp
 * loads the editor modules first.
 */
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "LogCapture.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace MathLibraryNodeText
{
	using namespace NodeTextTest;
	using K2 = UEdGraphSchema_K2;

	// Object path of the library class. It serves for looking the class up and, with a dot and a
	// function name added, as the value that the structs' make and break metadata is compared
	// with.
	const TCHAR* const MathLibraryPath = TEXT("/Script/Engine.KismetMathLibrary");

	// FindObject looks among the objects already in memory and loads nothing, so this is null
	// unless the class is registered. Both callers assert on the result before they use it.
	const UClass* MathLibraryClass() { return FindObject<UClass>(nullptr, MathLibraryPath); }

	/** The block of a call node as the editor copies it: its head, the pin records given, its end. */
	FString MathCallBlock(const TCHAR* NodeName, const TCHAR* Function, bool bPure, const FString& PinRecords)
	{
		// PinRecords is put in as it stands, so it must consist of whole lines with their line
		// breaks: the closing line has to begin on a line of its own to end the block.
		return CallHead(NodeName, MathLibraryPath, Function, bPure) + PinRecords + TEXT("End Object\n");
	}

	// The constants below are fragments of a pin record: the type fields, without a comma at
	// either end. A caller adds further fields by appending text that starts with a comma, such as
	// ,DefaultValue="1.0" after DoublePin.
	const FString ExecPin = TEXT("PinType.PinCategory=\"exec\"");
	const FString BoolPin = TEXT("PinType.PinCategory=\"bool\"");
	// Both floating-point widths share the category real, and the sub-category tells them apart.
	// The library mixes them, so a record has to name the right one: Vector_Distance returns a
	// double, while InterpSpeed of VInterpTo is a float.
	const FString DoublePin = TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"double\"");
	const FString FloatPin = TEXT("PinType.PinCategory=\"real\",PinType.PinSubCategory=\"float\"");
	const FString IntPin = TEXT("PinType.PinCategory=\"int\"");
	const FString VectorPin = StructType(TEXT("/Script/CoreUObject.Vector"));
	const FString RandomStreamPin = StructType(TEXT("/Script/CoreUObject.RandomStream"));
	const FString TransformPin = StructType(TEXT("/Script/CoreUObject.Transform"));
	// An enum parameter is a byte pin whose sub-category object names the enum. Its default is
	// then the enumerator's name, such as EulerInterp, and not a number.
	const FString LerpModePin = TEXT("PinType.PinCategory=\"byte\",PinType.PinSubCategoryObject=\"/Script/CoreUObject.Enum'/Script/Engine.ELerpInterpolationMode'\"");
}

/** A Blueprint whose event graph starts empty, for node text of the math library. */
class MathLibraryNodeTextTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/Catalogue/BP_Math"), AActor::StaticClass());
		// A fatal failure here makes googletest skip the test body, so the tests can use Blueprint
		// without checking it for null. TearDown still runs.
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	// The path has to match the one given in SetUp. Each test builds its Blueprint under this same
	// name, so the package of one must be gone before the next begins. Unloading by path also
	// covers the reloaded asset that the save test leaves behind.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/Catalogue/BP_Math")); }

	// The qualified call is needed: inside the class the bare name finds this one-argument member,
	// which hides the helper of the same name. The same holds for Compile below.
	TSet<UEdGraphNode*> Paste(const FString& Text) { return NodeTextTest::Paste(Graph, Text); }
	FString Compile() { return NodeTextTest::Compile(Blueprint); }

	// Declared first, so it is constructed before the other members and destroyed after them, when
	// TearDown has already unloaded the package.
	FScopedTestProject Project;
	// Points at the asset the test is working on. The save test replaces it with the reloaded one,
	// since Compile reads this field.
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(MathLibraryNodeTextTest, PastedCallsOfEachSectionGetThePinsTheEngineDeclares)
{
	using namespace MathLibraryNodeText;
	// A case is the class path, the function, whether the node is pure, and the expected pins, one
	// line for each. A line gives direction, name and type, then [] for an array, & for a
	// reference, = with a default, and a mark for an advanced or hidden pin. Parameter B of
	// Divide_IntInt, an int with the default 1, thus reads "in B: int = 1". The exec pins of
	// impure calls are not listed, as the Set2D case shows.
	const TArray<FCallCase> Cases = {
		// A plain default and the metadata entries named after parameters, which are their defaults.
		{MathLibraryPath, TEXT("Divide_IntInt"), true, TEXT("in A: int\nin B: int = 1\nout ReturnValue: int")},
		{MathLibraryPath, TEXT("FClamp"), true, TEXT("in Value: real/double\nin Min: real/double\nin Max: real/double = 1.0\nout ReturnValue: real/double")},
		{MathLibraryPath, TEXT("InRange_Int64Int64"), true,
			TEXT("in Value: int64\nin Min: int64\nin Max: int64 = 10\nin InclusiveMin: bool = true\nin InclusiveMax: bool = true\nout ReturnValue: bool")},
		{MathLibraryPath, TEXT("NearlyEqual_FloatFloat"), true, TEXT("in A: real/double\nin B: real/double\nin ErrorTolerance: real/double = 0.000001\nout ReturnValue: bool")},
		{MathLibraryPath, TEXT("RandomBoolWithWeight"), true, TEXT("in Weight: real/float = 0.5\nout ReturnValue: bool")},
		// Outputs through references, and an array passed by const reference.
		{MathLibraryPath, TEXT("FMod"), true, TEXT("in Dividend: real/double\nin Divisor: real/double\nout Remainder: real/double\nout ReturnValue: int")},
		{MathLibraryPath, TEXT("MedianOfIntArray"), true, TEXT("in IntArray: int []\nout MedianValue: real/float")},
		{MathLibraryPath, TEXT("AverageOfIntArray"), true, TEXT("in IntArray: int [] &\nout AverageValue: real/float")},
		// Vectors of each size, with struct defaults.
		{MathLibraryPath, TEXT("Divide_VectorVector"), true, TEXT("in A: struct Vector\nin B: struct Vector = 1.000000,1.000000,1.000000\nout ReturnValue: struct Vector")},
		{MathLibraryPath, TEXT("Conv_Vector2DToVector"), true, TEXT("in InVector2D: struct Vector2D\nin Z: real/float = 0.000000\nout ReturnValue: struct Vector")},
		{MathLibraryPath, TEXT("Set2D"), false, TEXT("in A: struct Vector2D &\nin X: real/double\nin Y: real/double")},
		{MathLibraryPath, TEXT("BreakVector4"), true, TEXT("in InVec: struct Vector4 &\nout X: real/double\nout Y: real/double\nout Z: real/double\nout W: real/double")},
		{MathLibraryPath, TEXT("Conv_IntPointToVector2D"), true, TEXT("in InIntPoint: struct IntPoint\nout ReturnValue: struct Vector2D")},
		{MathLibraryPath, TEXT("FTruncVector"), true, TEXT("in InVector: struct Vector &\nout ReturnValue: struct IntVector")},
		// Rotators and transforms, with an enumerator default folded into the advanced pins.
		{MathLibraryPath, TEXT("BreakRotator"), true, TEXT("in InRot: struct Rotator\nout Roll: real/float\nout Pitch: real/float\nout Yaw: real/float")},
		{MathLibraryPath, TEXT("RLerp"), true, TEXT("in A: struct Rotator\nin B: struct Rotator\nin Alpha: real/float\nin bShortestPath: bool\nout ReturnValue: struct Rotator")},
		{MathLibraryPath, TEXT("TLerp"), true,
			TEXT("in A: struct Transform &\nin B: struct Transform &\nin Alpha: real/float\nin InterpMode: byte ELerpInterpolationMode = QuatInterp (advanced)\n")
			TEXT("out ReturnValue: struct Transform")},
		{MathLibraryPath, TEXT("MakeTransform"), true,
			TEXT("in Location: struct Vector\nin Rotation: struct Rotator\nin Scale: struct Vector = 1.000000,1.000000,1.000000\nout ReturnValue: struct Transform")},
		// Quaternions, matrices, boxes and planes.
		{MathLibraryPath, TEXT("Quat_Slerp"), true, TEXT("in A: struct Quat &\nin B: struct Quat &\nin Alpha: real/double\nout ReturnValue: struct Quat")},
		{MathLibraryPath, TEXT("Matrix_GetColumn"), true, TEXT("in M: struct Matrix &\nin Column: byte EMatrixColumns\nout ReturnValue: struct Vector")},
		{MathLibraryPath, TEXT("Matrix_GetFrustumNearPlane"), true, TEXT("in M: struct Matrix &\nout OutPlane: struct Plane\nout ReturnValue: bool")},
		{MathLibraryPath, TEXT("Box_ExpandBy"), true, TEXT("in Box: struct Box &\nin Negative: struct Vector &\nin Positive: struct Vector &\nout ReturnValue: struct Box")},
		{MathLibraryPath, TEXT("MakeBoxSphereBounds"), true,
			TEXT("in Origin: struct Vector\nin BoxExtent: struct Vector\nin SphereRadius: real/float\nout ReturnValue: struct BoxSphereBounds")},
		{MathLibraryPath, TEXT("LinePlaneIntersection"), true,
			TEXT("in LineStart: struct Vector &\nin LineEnd: struct Vector &\nin APlane: struct Plane &\nout T: real/float\nout Intersection: struct Vector\nout ReturnValue: bool")},
		// Colors and conversions.
		{MathLibraryPath, TEXT("Conv_LinearColorToColor"), true, TEXT("in InLinearColor: struct LinearColor\nin InUseSRGB: bool = true\nout ReturnValue: struct Color")},
		{MathLibraryPath, TEXT("LinearColor_SetRGBA"), false,
			TEXT("in InOutColor: struct LinearColor &\nin R: real/float\nin G: real/float\nin B: real/float\nin A: real/float = 1.000000")},
		// Random streams: read through a const reference, reseeded through a mutable one.
		{MathLibraryPath, TEXT("RandomIntegerInRangeFromStream"), true, TEXT("in Stream: struct RandomStream &\nin Min: int\nin Max: int\nout ReturnValue: int")},
		{MathLibraryPath, TEXT("SetRandomStreamSeed"), false, TEXT("in Stream: struct RandomStream &\nin NewSeed: int")},
		// Springs: a state kept by reference, and everything from the ninth parameter on is advanced.
		{MathLibraryPath, TEXT("FloatSpringInterp"), false,
			TEXT("in Current: real/float\nin Target: real/float\nin SpringState: struct FloatSpringState &\nin Stiffness: real/float\n")
			TEXT("in CriticalDampingFactor: real/float\nin DeltaTime: real/float\nin Mass: real/float = 1.000000\nin TargetVelocityAmount: real/float = 1.000000\n")
			TEXT("in bClamp: bool (advanced)\nin MinValue: real/float = -1.000000 (advanced)\nin MaxValue: real/float = 1.000000 (advanced)\n")
			TEXT("in bInitializeFromTarget: bool (advanced)\nout ReturnValue: real/float")},
		// Frame times and a world context that a call without one may leave unset.
		{MathLibraryPath, TEXT("MakeQualifiedFrameTime"), true,
			TEXT("in Frame: struct FrameNumber\nin FrameRate: struct FrameRate\nin SubFrame: real/float = 0.000000\nout ReturnValue: struct QualifiedFrameTime")},
		{MathLibraryPath, TEXT("MinAreaRectangle"), false,
			TEXT("in WorldContextObject: object Object (hidden)\nin InPoints: struct Vector [] &\nin SampleSurfaceNormal: struct Vector &\nout OutRectCenter: struct Vector\n")
			TEXT("out OutRectRotation: struct Rotator\nout OutRectLengthX: real/float\nout OutRectLengthY: real/float\nin bDebugDraw: bool")},
	};
	ExpectPastedCalls(Graph, Cases);
}

// Goes through the library by reflection and not by a written list, so a function added later is
// covered without a change here. Each function gets a node that is inspected and then destroyed.
TEST_F(MathLibraryNodeTextTest, EveryFunctionOfTheLibraryMakesANodeWhoseTypesResolveAndWhoseDefaultsTheSchemaAccepts)
{
	using namespace MathLibraryNodeText;
	const UClass* Library = MathLibraryClass();
	ASSERT_NE(Library, nullptr);
	// IsPinDefaultValid needs a schema object to be called on, and the class default object is
	// enough for that.
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	int32 Functions = 0;
	// ExcludeSuper leaves out the functions that base classes declare, so the count at the end is
	// that of the library itself.
	for (TFieldIterator<UFunction> It(Library, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		const UFunction* Function = *It;
		SCOPED_TRACE(TCHAR_TO_UTF8(*Function->GetName()));
		++Functions;
		// HasAllFunctionFlags wants each of the three bits, so a function that lacks one of them
		// fails.
		EXPECT_TRUE(Function->HasAllFunctionFlags(FUNC_Static | FUNC_Public | FUNC_BlueprintCallable));
		// A new capture for each function, opened before the node exists, so a warning raised
		// while the pins are made counts against the function at hand.
		FLogCapture Log;
		UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
		// Has to come before AllocateDefaultPins, which builds the pins from the function the node
		// refers to.
		Call->SetFromFunction(Function);
		Call->AllocateDefaultPins();
		EXPECT_EQ(Log.Count(ELogVerbosity::Warning), 0);
		// Purity must follow the function's flag both ways: a node that calls itself pure for an
		// unflagged function fails as well.
		EXPECT_EQ(Call->IsNodePure(), Function->HasAnyFunctionFlags(FUNC_BlueprintPure));
		for (const UEdGraphPin* Each : Call->Pins)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(*Each->PinName.ToString()));
			const FName Category = Each->PinType.PinCategory;
			// These four categories are incomplete without the struct, enum or class they refer
			// to, and a type that was not registered shows up as a null object. Byte pins are not
			// in the list, since a plain byte has no enum.
			if (Category == K2::PC_Struct || Category == K2::PC_Enum || Category == K2::PC_Object || Category == K2::PC_Class)
			{
				EXPECT_NE(Each->PinType.PinSubCategoryObject.Get(), nullptr) << "the pin's type is registered";
			}
			// A pin passed by reference takes what is wired in: its default is none the user edits.
			if (Each->Direction == EGPD_Input && !Each->DefaultValue.IsEmpty() && !Each->bDefaultValueIsIgnored && !Each->PinType.bIsReference)
			{
				// The schema answers with an error text, which is empty when it accepts the value.
				// Comparing strings puts the schema's own words in the failure message, followed
				// by the refused default.
				EXPECT_STREQ(TCHAR_TO_UTF8(*Schema->IsPinDefaultValid(Each, Each->DefaultValue, nullptr, FText())), "") << TCHAR_TO_UTF8(*Each->DefaultValue);
			}
		}
		// Takes the node out of the graph again, so the nodes of several hundred functions do not
		// pile up there.
		Call->DestroyNode();
	}
	// A floor and not an exact count, so adding functions does not break the test. It also fails
	// when the iterator yields nothing, a case in which the loop above would pass without checking
	// anything.
	EXPECT_GT(Functions, 600) << "each section of the library is declared";
}

TEST_F(MathLibraryNodeTextTest, TheStructsTheLibraryMakesAndBreaksNameItsFunctionsAndHaveTheEnginesMembers)
{
	using namespace MathLibraryNodeText;
	// A row holds the struct's path, the name of its super struct, its own members joined by
	// spaces, and its make and break functions. An empty string is a claim too: no super struct,
	// no reflected members of its own, or no such metadata. Plane shows the first columns at work:
	// it derives from Vector, so X, Y and Z are inherited and just W is listed.
	const struct
	{
		const TCHAR* Path;
		const TCHAR* Super;
		const TCHAR* Members;
		const TCHAR* Make;
		const TCHAR* Break;
	} Cases[] = {
		{TEXT("/Script/CoreUObject.Vector"), TEXT(""), TEXT("X Y Z"), TEXT("MakeVector"), TEXT("BreakVector")},
		{TEXT("/Script/CoreUObject.Vector2D"), TEXT(""), TEXT("X Y"), TEXT("MakeVector2D"), TEXT("BreakVector2D")},
		{TEXT("/Script/CoreUObject.Vector4"), TEXT(""), TEXT("X Y Z W"), TEXT("MakeVector4"), TEXT("BreakVector4")},
		{TEXT("/Script/CoreUObject.Rotator"), TEXT(""), TEXT("Pitch Yaw Roll"), TEXT("MakeRotator"), TEXT("BreakRotator")},
		{TEXT("/Script/CoreUObject.Quat"), TEXT(""), TEXT("X Y Z W"), TEXT("MakeQuat"), TEXT("BreakQuat")},
		{TEXT("/Script/CoreUObject.Transform"), TEXT(""), TEXT("Rotation Translation Scale3D"), TEXT("MakeTransform"), TEXT("BreakTransform")},
		{TEXT("/Script/CoreUObject.IntPoint"), TEXT(""), TEXT("X Y"), TEXT(""), TEXT("")},
		{TEXT("/Script/CoreUObject.IntVector"), TEXT(""), TEXT("X Y Z"), TEXT(""), TEXT("")},
		{TEXT("/Script/CoreUObject.Plane"), TEXT("Vector"), TEXT("W"), TEXT(""), TEXT("")},
		{TEXT("/Script/CoreUObject.Matrix"), TEXT(""), TEXT("XPlane YPlane ZPlane WPlane"), TEXT(""), TEXT("")},
		{TEXT("/Script/CoreUObject.Box"), TEXT(""), TEXT("Min Max IsValid"), TEXT("MakeBox"), TEXT("")},
		{TEXT("/Script/CoreUObject.Box2D"), TEXT(""), TEXT("Min Max bIsValid"), TEXT("MakeBox2D"), TEXT("")},
		{TEXT("/Script/CoreUObject.BoxSphereBounds"), TEXT(""), TEXT("Origin BoxExtent SphereRadius"), TEXT("MakeBoxSphereBounds"), TEXT("BreakBoxSphereBounds")},
		{TEXT("/Script/CoreUObject.RandomStream"), TEXT(""), TEXT("InitialSeed Seed"), TEXT("MakeRandomStream"), TEXT("BreakRandomStream")},
		{TEXT("/Script/CoreUObject.FrameRate"), TEXT(""), TEXT("Numerator Denominator"), TEXT("MakeFrameRate"), TEXT("BreakFrameRate")},
		{TEXT("/Script/CoreUObject.QualifiedFrameTime"), TEXT(""), TEXT("Time Rate"), TEXT("MakeQualifiedFrameTime"), TEXT("BreakQualifiedFrameTime")},
		{TEXT("/Script/Engine.Vector_NetQuantize100"), TEXT("Vector"), TEXT(""), TEXT("MakeVector_NetQuantize100"), TEXT("BreakVector_NetQuantize100")},
		{TEXT("/Script/Engine.VectorSpringState"), TEXT(""), TEXT(""), TEXT(""), TEXT("")},
	};
	const UClass* Library = MathLibraryClass();
	ASSERT_NE(Library, nullptr);
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
		const UScriptStruct* Registered = FindObject<UScriptStruct>(nullptr, Case.Path);
		// An ASSERT in this loop returns from the whole test, so the rows after a missing struct
		// are not looked at.
		ASSERT_NE(Registered, nullptr) << "the struct is registered";
		const UStruct* Super = Registered->GetSuperStruct();
		// A struct without a super struct is compared as an empty string, to match the table, and
		// GetName is not called on null.
		EXPECT_STREQ(TCHAR_TO_UTF8(*(Super ? Super->GetName() : FString())), TCHAR_TO_UTF8(Case.Super));
		TArray<FString> Members;
		// Inherited members are left out. Vector_NetQuantize100 is therefore expected to list
		// none, although it has those of Vector.
		for (TFieldIterator<FProperty> It(Registered, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Members.Add(It->GetName());
		}
		EXPECT_STREQ(TCHAR_TO_UTF8(*FString::Join(Members, TEXT(" "))), TCHAR_TO_UTF8(Case.Members));
		// Make and break differ in the struct's metadata key, the function's name and the metadata
		// key on the function. With these in a table, one loop body serves both.
		const struct
		{
			const TCHAR* Key;
			const TCHAR* Function;
			const TCHAR* FunctionMeta;
		} Natives[] = {{TEXT("HasNativeMake"), Case.Make, TEXT("NativeMakeFunc")}, {TEXT("HasNativeBreak"), Case.Break, TEXT("NativeBreakFunc")}};
		for (const auto& Native : Natives)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Native.Key));
			// An empty name means the struct must not carry the key at all. There is then no
			// function to look up, so the round ends here.
			if (!*Native.Function)
			{
				EXPECT_FALSE(Registered->HasMetaData(Native.Key));
				continue;
			}
			// The metadata holds the class path, a dot and the function name, for example
			// /Script/Engine.KismetMathLibrary.MakeVector.
			const FString Expected = FString(MathLibraryPath) + TEXT(".") + Native.Function;
			EXPECT_STREQ(TCHAR_TO_UTF8(*Registered->GetMetaData(Native.Key)), TCHAR_TO_UTF8(*Expected));
			const UFunction* Function = Library->FindFunctionByName(Native.Function);
			ASSERT_NE(Function, nullptr) << "the library declares the function the struct names";
			// The pairing is declared at both ends: the struct names the function, and the
			// function carries the matching key.
			EXPECT_TRUE(Function->HasMetaData(Native.FunctionMeta));
			const FStructProperty* Taken = nullptr;
			for (TFieldIterator<FProperty> It(Function); It; ++It)
			{
				// For a make function the struct is the return value. For a break function it is
				// the input, passed either by value, without CPF_OutParm, or by const reference,
				// which carries CPF_OutParm together with CPF_ReferenceParm. BreakVector4 takes
				// InVec by reference, so that parameter qualifies, while its outputs X to W are
				// out parameters without the reference flag and are skipped.
				const bool bMadeOrBroken = FCString::Strcmp(Native.Key, TEXT("HasNativeMake")) == 0 ? It->HasAnyPropertyFlags(CPF_ReturnParm) : !It->HasAnyPropertyFlags(CPF_OutParm) || It->HasAnyPropertyFlags(CPF_ReferenceParm);
				// Keeps the first match and ignores later ones. CastField gives null for a
				// parameter that is no struct, and the search then goes on.
				Taken = Taken ? Taken : (bMadeOrBroken ? CastField<FStructProperty>(*It) : nullptr);
			}
			ASSERT_NE(Taken, nullptr);
			// Compares the struct objects themselves, so a parameter of a related type, such as
			// the super struct, fails.
			EXPECT_EQ(Taken->Struct, Registered) << "the function makes or breaks that struct";
		}
	}
}

TEST_F(MathLibraryNodeTextTest, APastedChainOfMathCallsKeepsItsLinksAndDefaultsCompilesAndSurvivesASave)
{
	using namespace MathLibraryNodeText;
	// A transform passed by const reference needs a wire: only a parameter the function names in AutoCreateRefTerm may stay unlinked.
	const FString ConstTransformRef = TransformPin + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True");
	// The last digits of a pin id are the node's number and the pin's number on it, so 21 is the
	// first pin of K2Node_CallFunction_2; the branch uses 9 and K2Node_CallFunction_9 uses 10.
	// Each link is written at both ends, and the two must agree. MakeVector goes through VInterpTo
	// and Vector_Distance into a product with a random integer, and the range check of that
	// product is the branch's condition. A second path turns the vector into a transform that
	// feeds both inputs of TLerp.
	const FString Text =
		EventHead(TEXT("K2Node_Event_0"), TEXT("/Script/Engine.Actor"), TEXT("ReceiveBeginPlay"))
		+ PinLine(TEXT("A0000000000000000000000000000001"), TEXT("then"), TEXT("EGPD_Output"), ExecPin,
			TEXT("K2Node_IfThenElse_0 A0000000000000000000000000000091"))
		+ TEXT("End Object\n")
		+ MathCallBlock(TEXT("K2Node_CallFunction_1"), TEXT("MakeVector"), true,
			PinLine(TEXT("A0000000000000000000000000000011"), TEXT("X"), TEXT(""), DoublePin + TEXT(",DefaultValue=\"1.0\""))
				+ PinLine(TEXT("A0000000000000000000000000000012"), TEXT("Y"), TEXT(""), DoublePin + TEXT(",DefaultValue=\"2.0\""))
				+ PinLine(TEXT("A0000000000000000000000000000013"), TEXT("ReturnValue"), TEXT("EGPD_Output"), VectorPin,
					TEXT("K2Node_CallFunction_2 A0000000000000000000000000000021,K2Node_CallFunction_9 A0000000000000000000000000000101")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_2"), TEXT("VInterpTo"), true,
			PinLine(TEXT("A0000000000000000000000000000021"), TEXT("Current"), TEXT(""), VectorPin,
				TEXT("K2Node_CallFunction_1 A0000000000000000000000000000013"))
				+ PinLine(TEXT("A0000000000000000000000000000022"), TEXT("Target"), TEXT(""), VectorPin + TEXT(",DefaultValue=\"10.000000,0.000000,0.000000\""))
				+ PinLine(TEXT("A0000000000000000000000000000023"), TEXT("InterpSpeed"), TEXT(""), FloatPin + TEXT(",DefaultValue=\"2.5\""))
				+ PinLine(TEXT("A0000000000000000000000000000024"), TEXT("ReturnValue"), TEXT("EGPD_Output"), VectorPin,
					TEXT("K2Node_CallFunction_3 A0000000000000000000000000000031")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_3"), TEXT("Vector_Distance"), true,
			PinLine(TEXT("A0000000000000000000000000000031"), TEXT("V1"), TEXT(""), VectorPin, TEXT("K2Node_CallFunction_2 A0000000000000000000000000000024"))
				+ PinLine(TEXT("A0000000000000000000000000000032"), TEXT("ReturnValue"), TEXT("EGPD_Output"), DoublePin,
					TEXT("K2Node_CallFunction_6 A0000000000000000000000000000061")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_4"), TEXT("MakeRandomStream"), true,
			PinLine(TEXT("A0000000000000000000000000000041"), TEXT("InitialSeed"), TEXT(""), IntPin + TEXT(",DefaultValue=\"42\""))
				+ PinLine(TEXT("A0000000000000000000000000000042"), TEXT("ReturnValue"), TEXT("EGPD_Output"), RandomStreamPin,
					TEXT("K2Node_CallFunction_5 A0000000000000000000000000000051")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_5"), TEXT("RandomIntegerInRangeFromStream"), true,
			PinLine(TEXT("A0000000000000000000000000000051"), TEXT("Stream"), TEXT(""), RandomStreamPin + TEXT(",PinType.bIsReference=True,PinType.bIsConst=True"),
				TEXT("K2Node_CallFunction_4 A0000000000000000000000000000042"))
				+ PinLine(TEXT("A0000000000000000000000000000052"), TEXT("Max"), TEXT(""), IntPin + TEXT(",DefaultValue=\"6\""))
				+ PinLine(TEXT("A0000000000000000000000000000053"), TEXT("ReturnValue"), TEXT("EGPD_Output"), IntPin,
					TEXT("K2Node_CallFunction_6 A0000000000000000000000000000062")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_6"), TEXT("Multiply_IntFloat"), true,
			PinLine(TEXT("A0000000000000000000000000000061"), TEXT("B"), TEXT(""), DoublePin, TEXT("K2Node_CallFunction_3 A0000000000000000000000000000032"))
				+ PinLine(TEXT("A0000000000000000000000000000062"), TEXT("A"), TEXT(""), IntPin, TEXT("K2Node_CallFunction_5 A0000000000000000000000000000053"))
				+ PinLine(TEXT("A0000000000000000000000000000063"), TEXT("ReturnValue"), TEXT("EGPD_Output"), DoublePin,
					TEXT("K2Node_CallFunction_7 A0000000000000000000000000000071")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_7"), TEXT("InRange_FloatFloat"), true,
			PinLine(TEXT("A0000000000000000000000000000071"), TEXT("Value"), TEXT(""), DoublePin,
				TEXT("K2Node_CallFunction_6 A0000000000000000000000000000063"))
				+ PinLine(TEXT("A0000000000000000000000000000072"), TEXT("Max"), TEXT(""), DoublePin + TEXT(",DefaultValue=\"100.0\""))
				+ PinLine(TEXT("A0000000000000000000000000000073"), TEXT("ReturnValue"), TEXT("EGPD_Output"), BoolPin,
					TEXT("K2Node_IfThenElse_0 A0000000000000000000000000000092")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_8"), TEXT("TLerp"), true,
			PinLine(TEXT("A0000000000000000000000000000081"), TEXT("A"), TEXT(""), ConstTransformRef,
				TEXT("K2Node_CallFunction_9 A0000000000000000000000000000102"))
				+ PinLine(TEXT("A0000000000000000000000000000082"), TEXT("B"), TEXT(""), ConstTransformRef,
					TEXT("K2Node_CallFunction_9 A0000000000000000000000000000102"))
				+ PinLine(TEXT("A0000000000000000000000000000083"), TEXT("InterpMode"), TEXT(""), LerpModePin + TEXT(",DefaultValue=\"EulerInterp\"")))
		+ MathCallBlock(TEXT("K2Node_CallFunction_9"), TEXT("Conv_VectorToTransform"), true,
			PinLine(TEXT("A0000000000000000000000000000101"), TEXT("InLocation"), TEXT(""), VectorPin,
				TEXT("K2Node_CallFunction_1 A0000000000000000000000000000013"))
				+ PinLine(TEXT("A0000000000000000000000000000102"), TEXT("ReturnValue"), TEXT("EGPD_Output"), TransformPin,
					TEXT("K2Node_CallFunction_8 A0000000000000000000000000000081,K2Node_CallFunction_8 A0000000000000000000000000000082")))
		+ TEXT("Begin Object Class=/Script/BlueprintGraph.K2Node_IfThenElse Name=\"K2Node_IfThenElse_0\"\n")
		+ PinLine(TEXT("A0000000000000000000000000000091"), TEXT("execute"), TEXT(""), ExecPin, TEXT("K2Node_Event_0 A0000000000000000000000000000001"))
		+ PinLine(TEXT("A0000000000000000000000000000092"), TEXT("Condition"), TEXT(""), BoolPin,
			TEXT("K2Node_CallFunction_7 A0000000000000000000000000000073"))
		+ TEXT("End Object\n");
	const TSet<UEdGraphNode*> Pasted = Paste(Text);
	ASSERT_EQ(Pasted.Num(), 11) << "every block is a node";
	// An output wired to two pins counts as two links: MakeVector's result feeds two nodes, and
	// the converted transform feeds A and B of TLerp.
	EXPECT_EQ(LinkEnds(Pasted), 22) << "eleven links, each seen from both ends";
	// Compile gives its messages back as text, so an empty string means that it reported nothing.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);

	UBlueprint* Reloaded = SaveAndReload(Blueprint);
	ASSERT_NE(Reloaded, nullptr);
	// The Compile call at the end goes through this field and has to compile the reloaded asset.
	// Graph is not updated, so from here on the graph to use is ReloadedGraph.
	Blueprint = Reloaded;
	const UEdGraph* ReloadedGraph = FBlueprintEditorUtils::FindEventGraph(Reloaded);
	ASSERT_NE(ReloadedGraph, nullptr);
	// Pins to look up after the reload, with their default text and number of links. Min of the
	// two range calls appears nowhere in the pasted text: the node adds it from the function's
	// signature, with the defaults 0 and 0.0. A linked pin can have a default text as well, which
	// is why A of the product has 0 beside its one link.
	const struct
	{
		const TCHAR* Node;
		const TCHAR* PinName;
		const TCHAR* Default;
		int32 Links;
	} Kept[] = {
		{TEXT("K2Node_CallFunction_1"), TEXT("Y"), TEXT("2.0"), 0},
		{TEXT("K2Node_CallFunction_2"), TEXT("Target"), TEXT("10.000000,0.000000,0.000000"), 0},
		{TEXT("K2Node_CallFunction_2"), TEXT("InterpSpeed"), TEXT("2.5"), 0},
		{TEXT("K2Node_CallFunction_4"), TEXT("InitialSeed"), TEXT("42"), 0},
		{TEXT("K2Node_CallFunction_5"), TEXT("Stream"), TEXT(""), 1},
		{TEXT("K2Node_CallFunction_5"), TEXT("Min"), TEXT("0"), 0},
		{TEXT("K2Node_CallFunction_6"), TEXT("A"), TEXT("0"), 1},
		{TEXT("K2Node_CallFunction_7"), TEXT("Min"), TEXT("0.0"), 0},
		{TEXT("K2Node_CallFunction_7"), TEXT("Max"), TEXT("100.0"), 0},
		{TEXT("K2Node_CallFunction_7"), TEXT("ReturnValue"), TEXT("false"), 1},
		{TEXT("K2Node_CallFunction_8"), TEXT("B"), TEXT(""), 1},
		{TEXT("K2Node_CallFunction_8"), TEXT("InterpMode"), TEXT("EulerInterp"), 0},
		{TEXT("K2Node_CallFunction_9"), TEXT("ReturnValue"), TEXT(""), 2},
	};
	// The nodes are looked up by name, as a set gives no index to rely on. This also shows that
	// their names survived the save.
	const TSet<UEdGraphNode*> ReloadedNodes = NodesOf(ReloadedGraph);
	for (const auto& Each : Kept)
	{
		// Gives failures a label such as K2Node_CallFunction_2.Target.
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s.%s"), Each.Node, Each.PinName)));
		const UEdGraphNode* Node = FindNamed(ReloadedNodes, Each.Node);
		ASSERT_NE(Node, nullptr);
		const UEdGraphPin* Found = Node->FindPin(Each.PinName);
		ASSERT_NE(Found, nullptr);
		EXPECT_STREQ(TCHAR_TO_UTF8(*Found->DefaultValue), TCHAR_TO_UTF8(Each.Default));
		EXPECT_EQ(Found->LinkedTo.Num(), Each.Links);
	}
	// Compiled once more from the loaded data, which must be as complete as the pasted nodes were.
	EXPECT_STREQ(TCHAR_TO_UTF8(*Compile()), "");
	EXPECT_EQ(Reloaded->Status, BS_UpToDate);
}
