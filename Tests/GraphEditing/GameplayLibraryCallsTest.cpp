/*
 * Places Blueprint call nodes for engine functions and checks that their pins match the engine's
 * declared signatures. A test names a class path and a function; PlaceCall finds the reflected
 * function, builds a node with its pins, and DescribeSignaturePins turns those pins into text that
 * is compared with a literal. The fixture creates a Character Blueprint and clears its event graph
 * first, so nodes in that graph come from the test itself. The last test takes another path: it
 * pastes node text from a fixture file, checks the links, then compiles the Blueprint and expects
 * no messages.
 */
#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "EditorModules.h"
#include "GameFramework/Character.h"
#include "K2Node_CallFunction.h"
#include "NodeTextTestUtils.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "ScopedTestProject.h"
#include "StringPrinters.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

namespace
{
	/** "in Name: category[/subcategory] [object] [] & = default", the parts a pasted link or default depends on. */
	FString DescribeCallPin(const UEdGraphPin* Pin)
	{
		// The pieces are appended in a fixed order, and the expected literals below rely on it.
		// The right operand of Add_ByteByte has no subcategory, object, array or reference mark,
		// so it comes out as "in B: byte = 1".
		const FEdGraphPinType& Type = Pin->PinType;
		FString Text = FString(Pin->Direction == EGPD_Input ? TEXT("in ") : TEXT("out ")) + Pin->PinName.ToString() + TEXT(": ") + Type.PinCategory.ToString();
		// An int pin has no subcategory and prints as "int", while a double pin prints as
		// "real/double". That is how the text tells a float from a double.
		if (!Type.PinSubCategory.IsNone())
		{
			Text += TEXT("/") + Type.PinSubCategory.ToString();
		}
		// The object is held weakly, so Get returns null both when none was set and when it no
		// longer exists. Just the short name is printed, for example "struct Vector".
		if (const UObject* Object = Type.PinSubCategoryObject.Get())
		{
			Text += TEXT(" ") + Object->GetName();
		}
		// Arrays alone get a mark; a set or a map would print like a plain value of its category.
		if (Type.IsArray())
		{
			Text += TEXT(" []");
		}
		if (Type.bIsReference)
		{
			Text += TEXT(" &");
		}
		// An empty default adds nothing, so the text cannot tell a pin without a default from one
		// whose default is the empty string.
		if (const FString Default = NodeTextTest::DeclaredDefault(Pin); !Default.IsEmpty())
		{
			Text += TEXT(" = ") + Default;
		}
		return Text;
	}

	/** The pins of a call, the exec and target pins left out: what the engine declares in the signature. */
	FString DescribeSignaturePins(const UK2Node_CallFunction* Call)
	{
		// Lines keep the order of the node's Pins array, so a reordered parameter fails a
		// comparison just as a renamed one does.
		TArray<FString> Lines;
		for (const UEdGraphPin* Pin : Call->Pins)
		{
			// Exec pins are recognised by category and the target by name. The world context pin
			// matches neither test and stays, which is why many expected texts start with
			// WorldContextObject.
			if (Pin->PinType.PinCategory != UEdGraphSchema_K2::PC_Exec && Pin->PinName != UEdGraphSchema_K2::PN_Self)
			{
				Lines.Add(DescribeCallPin(Pin));
			}
		}
		// The separator goes between lines and not after the last, so an expected text must end
		// without a newline.
		return FString::Join(Lines, TEXT("\n"));
	}

	// Puts the messages of a compile on separate lines, whatever their severity. An empty log
	// gives an empty string, and comparing against that makes a failing test print the messages
	// themselves.
	FString DescribeLibraryCallMessages(const FCompilerResultsLog& Log)
	{
		TArray<FString> Lines;
		for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
		{
			Lines.Add(Message->ToText().ToString());
		}
		return FString::Join(Lines, TEXT("\n"));
	}
}

/** A Character Blueprint whose event graph starts empty, for calls of the engine's gameplay libraries. */
class GameplayLibraryCallsTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/BP_LibraryCalls"), ACharacter::StaticClass());
		// A fatal assertion leaves SetUp here, before the null Blueprint is used to look up the
		// graph.
		ASSERT_NE(Blueprint, nullptr);
		Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
		// The loop walks a copy of the node list, because DestroyNode takes the node out of
		// Graph->Nodes and would disturb an iteration over the original.
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
	}

	// The path must stay the same as the one given to MakeTestBlueprint in SetUp, or the package
	// made there is not the one unloaded.
	void TearDown() override { UnloadTestPackage(TEXT("/Game/BP_LibraryCalls")); }

	/** A call node of the function as the palette places it; null when the catalogue has no such function. */
	UK2Node_CallFunction* PlaceCall(const FString& OwnerPath, const FString& FunctionName)
	{
		// FindObject looks among classes already in memory and loads nothing, so the class must
		// exist by the time a test asks for it.
		const UClass* Owner = FindObject<UClass>(nullptr, *OwnerPath);
		// The lookup also searches parent classes, so a function may be asked for on a class that
		// merely inherits it.
		const UFunction* Function = Owner ? Owner->FindFunctionByName(FName(*FunctionName)) : nullptr;
		if (!Function)
		{
			return nullptr;
		}
		UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
		// The function reference has to be set before AllocateDefaultPins, which reads the
		// signature through it to create the pins.
		Call->SetFromFunction(Function);
		Call->CreateNewGuid();
		Call->AllocateDefaultPins();
		return Call;
	}

	// As a member, the project is built before SetUp and destroyed after TearDown, so it outlasts
	// the Blueprint package used by the test.
	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

namespace
{
	// Class paths take the form /Script/Module.Class, with the class name written without its C++
	// prefix, as FindObject expects.
	const TCHAR* const MathLibrary = TEXT("/Script/Engine.KismetMathLibrary");
	const TCHAR* const SystemLibrary = TEXT("/Script/Engine.KismetSystemLibrary");
	const TCHAR* const GameplayStatics = TEXT("/Script/Engine.GameplayStatics");
	// Trace signatures share the pins before and after the hit result. This first part ends in a
	// newline because the hit pin follows it directly.
	const TCHAR* const TraceDebugPins = TEXT("in ActorsToIgnore: object Actor [] &\nin DrawDebugType: byte EDrawDebugTrace\n");
	// The second part closes a trace signature, so it has no newline at its end.
	const TCHAR* const TraceColourPins = TEXT("in bIgnoreSelf: bool = true\nin TraceColor: struct LinearColor = (R=1.000000,G=0.000000,B=0.000000,A=1.000000)\n"
											  "in TraceHitColor: struct LinearColor = (R=0.000000,G=1.000000,B=0.000000,A=1.000000)\nin DrawTime: real/float = 5.000000\n"
											  "out ReturnValue: bool");
}

TEST_F(GameplayLibraryCallsTest, EachMathFamilyHasTheSignatureOfItsType)
{
	const struct
	{
		// Function names separated by spaces, all expected to have exactly the same pins.
		const TCHAR* Functions;
		const TCHAR* Pins;
	} Families[] = {
		{TEXT("Sin Cos Tan Asin Acos Atan DegSin DegCos DegTan DegAsin DegAcos DegAtan DegreesToRadians RadiansToDegrees"),
			TEXT("in A: real/double\nout ReturnValue: real/double")},
		{TEXT("Atan2 DegAtan2"), TEXT("in Y: real/double\nin X: real/double\nout ReturnValue: real/double")},
		{TEXT("GetPI GetTAU"), TEXT("out ReturnValue: real/double")},
		{TEXT("Min Max And_IntInt Or_IntInt Xor_IntInt"), TEXT("in A: int\nin B: int\nout ReturnValue: int")},
		{TEXT("MinInt64 MaxInt64 And_Int64Int64 Or_Int64Int64 Xor_Int64Int64"), TEXT("in A: int64\nin B: int64\nout ReturnValue: int64")},
		{TEXT("FMin FMax"), TEXT("in A: real/double\nin B: real/double\nout ReturnValue: real/double")},
		{TEXT("BMin BMax Multiply_ByteByte"), TEXT("in A: byte\nin B: byte\nout ReturnValue: byte")},
		{TEXT("Not_Int"), TEXT("in A: int\nout ReturnValue: int")},
		{TEXT("Not_Int64"), TEXT("in A: int64\nout ReturnValue: int64")},
		{TEXT("Clamp"), TEXT("in Value: int\nin Min: int\nin Max: int\nout ReturnValue: int")},
		{TEXT("ClampInt64"), TEXT("in Value: int64\nin Min: int64\nin Max: int64\nout ReturnValue: int64")},
		// The float clamp's metadata names its bounds, and a metadata entry named after a parameter is its default.
		{TEXT("FClamp"), TEXT("in Value: real/double\nin Min: real/double\nin Max: real/double = 1.0\nout ReturnValue: real/double")},
		// The engine gives the right operand of byte addition, subtraction, division and remainder a default of 1.
		{TEXT("Add_ByteByte Subtract_ByteByte Divide_ByteByte Percent_ByteByte"), TEXT("in A: byte\nin B: byte = 1\nout ReturnValue: byte")},
		{TEXT("Less_ByteByte Greater_ByteByte LessEqual_ByteByte GreaterEqual_ByteByte EqualEqual_ByteByte NotEqual_ByteByte"),
			TEXT("in A: byte\nin B: byte\nout ReturnValue: bool")},
	};
	for (const auto& Family : Families)
	{
		TArray<FString> Names;
		// Splits at whitespace: "Atan2 DegAtan2" becomes two names, and both are compared with the
		// Y, X and ReturnValue pins.
		FString(Family.Functions).ParseIntoArrayWS(Names);
		for (const FString& Name : Names)
		{
			// The assertions are shared by all the names, so a failure can be tied to a function
			// just through this trace.
			SCOPED_TRACE(TCHAR_TO_UTF8(*Name));
			const UK2Node_CallFunction* Call = PlaceCall(MathLibrary, Name);
			// A missing function ends the whole test, leaving later names unchecked, while a
			// differing signature below is recorded and the loop goes on.
			ASSERT_NE(Call, nullptr);
			EXPECT_EQ(DescribeSignaturePins(Call), Family.Pins);
		}
	}
}

TEST_F(GameplayLibraryCallsTest, EveryTraceAndTimerOfTheSystemLibraryResolves)
{
	TArray<FString> Names;
	for (const TCHAR* Shape : {TEXT("Line"), TEXT("Box"), TEXT("Sphere"), TEXT("Capsule")})
	{
		for (const TCHAR* Count : {TEXT("Single"), TEXT("Multi")})
		{
			// The empty entry yields the plain variant, such as LineTraceSingle. Four shapes, two
			// counts and three queries make 24 names.
			for (const TCHAR* Query : {TEXT(""), TEXT("ForObjects"), TEXT("ByProfile")})
			{
				// Sphere, Multi and ForObjects give SphereTraceMultiForObjects.
				Names.Add(FString::Printf(TEXT("%sTrace%s%s"), Shape, Count, Query));
			}
		}
	}
	for (const TCHAR* Timer : {TEXT("ClearTimer"), TEXT("PauseTimer"), TEXT("UnPauseTimer"), TEXT("IsTimerActive"), TEXT("IsTimerPaused"), TEXT("TimerExists"),
			 TEXT("GetTimerElapsedTime"), TEXT("GetTimerRemainingTime")})
	{
		// Timers are addressed in three ways, so ClearTimer gives K2_ClearTimer,
		// K2_ClearTimerDelegate and K2_ClearTimerHandle. Eight timers make another 24 names.
		for (const TCHAR* By : {TEXT(""), TEXT("Delegate"), TEXT("Handle")})
		{
			Names.Add(FString::Printf(TEXT("K2_%s%s"), Timer, By));
		}
	}
	// These seven do not come in all three forms, so they are listed by hand and bring the total
	// to 55.
	Names.Append({TEXT("K2_SetTimer"), TEXT("K2_SetTimerDelegate"), TEXT("K2_SetTimerForNextTick"), TEXT("K2_SetTimerForNextTickDelegate"),
		TEXT("K2_ClearAndInvalidateTimerHandle"), TEXT("K2_IsValidTimerHandle"), TEXT("K2_InvalidateTimerHandle")});
	for (const FString& Name : Names)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*Name));
		const UK2Node_CallFunction* Call = PlaceCall(SystemLibrary, Name);
		ASSERT_NE(Call, nullptr);
		const bool bTrace = Name.Contains(TEXT("Trace"));
		// The presence of a pin is compared with what the name promises, so an unexpected pin
		// fails as well as a missing one. A Multi trace must have OutHits and a Single trace
		// OutHit; a timer must not have OutHit.
		EXPECT_EQ(Call->FindPin(Name.Contains(TEXT("Multi")) ? TEXT("OutHits") : TEXT("OutHit")) != nullptr, bTrace);
		EXPECT_EQ(Call->FindPin(TEXT("ObjectTypes")) != nullptr, Name.EndsWith(TEXT("ForObjects")));
		EXPECT_EQ(Call->FindPin(TEXT("ProfileName")) != nullptr, Name.EndsWith(TEXT("ByProfile")));
		EXPECT_EQ(Call->FindPin(TEXT("Delegate")) != nullptr, Name.EndsWith(TEXT("Delegate")));
		// K2_PauseTimerHandle must have a Handle pin, while K2_SetTimerDelegate must not: its
		// handle comes out as ReturnValue.
		EXPECT_EQ(Call->FindPin(TEXT("Handle")) != nullptr, Name.EndsWith(TEXT("Handle")));
	}
}

TEST_F(GameplayLibraryCallsTest, CallsOfTheEverydayLibrariesGetTheEnginesPins)
{
	const struct
	{
		// Either one of the library constants or the path of a class whose member function is
		// called. For members the target pin is left out of the description, so the rows list
		// parameters alone.
		const TCHAR* Owner;
		const TCHAR* Function;
		// Holds an FString and not a literal pointer, because the trace rows are joined at run
		// time and the row has to own the result.
		FString Pins;
	} Cases[] = {
		{SystemLibrary, TEXT("LineTraceSingle"),
			FString(TEXT("in WorldContextObject: object Object\nin Start: struct Vector\nin End: struct Vector\nin TraceChannel: byte ETraceTypeQuery\n"
						 "in bTraceComplex: bool\n")) + TraceDebugPins + TEXT("out OutHit: struct HitResult\n") + TraceColourPins},
		{SystemLibrary, TEXT("SphereTraceMultiForObjects"),
			FString(TEXT("in WorldContextObject: object Object\nin Start: struct Vector\nin End: struct Vector\nin Radius: real/float\n"
						 "in ObjectTypes: byte EObjectTypeQuery [] &\nin bTraceComplex: bool\n")) + TraceDebugPins + TEXT("out OutHits: struct HitResult []\n") + TraceColourPins},
		{SystemLibrary, TEXT("K2_SetTimerDelegate"),
			TEXT("in Delegate: delegate\nin Time: real/float\nin bLooping: bool\nin bMaxOncePerFrame: bool\nin InitialStartDelay: real/float = 0.000000\n"
				 "in InitialStartDelayVariance: real/float = 0.000000\nout ReturnValue: struct TimerHandle")},
		{SystemLibrary, TEXT("K2_ClearAndInvalidateTimerHandle"), TEXT("in WorldContextObject: object Object\nin Handle: struct TimerHandle &")},
		{GameplayStatics, TEXT("GetPlayerCharacter"), TEXT("in WorldContextObject: object Object\nin PlayerIndex: int\nout ReturnValue: object Character")},
		{GameplayStatics, TEXT("ApplyDamage"),
			TEXT("in DamagedActor: object Actor\nin BaseDamage: real/float\nin EventInstigator: object Controller\nin DamageCauser: object Actor\n"
				 "in DamageTypeClass: class DamageType\nout ReturnValue: real/float")},
		{GameplayStatics, TEXT("SpawnSoundAtLocation"),
			TEXT("in WorldContextObject: object Object\nin Sound: object SoundBase\nin Location: struct Vector\nin Rotation: struct Rotator\n"
				 "in VolumeMultiplier: real/float = 1.000000\nin PitchMultiplier: real/float = 1.000000\nin StartTime: real/float = 0.000000\n"
				 "in AttenuationSettings: object SoundAttenuation\nin ConcurrencySettings: object SoundConcurrency\nin bAutoDestroy: bool = true\n"
				 "out ReturnValue: object AudioComponent")},
		{GameplayStatics, TEXT("PlayWorldCameraShake"),
			TEXT("in WorldContextObject: object Object\nin Shake: class CameraShakeBase\nin Epicenter: struct Vector\nin InnerRadius: real/float\n"
				 "in OuterRadius: real/float\nin Falloff: real/float = 1.000000\nin bOrientShakeTowardsEpicenter: bool")},
		{TEXT("/Script/Engine.SceneComponent"), TEXT("K2_SetWorldLocation"),
			TEXT("in NewLocation: struct Vector\nin bSweep: bool\nout SweepHitResult: struct HitResult\nin bTeleport: bool")},
		{TEXT("/Script/Engine.SceneComponent"), TEXT("GetSocketTransform"),
			TEXT("in InSocketName: name\nin TransformSpace: byte ERelativeTransformSpace = RTS_World\nout ReturnValue: struct Transform")},
		{TEXT("/Script/Engine.PrimitiveComponent"), TEXT("AddImpulse"), TEXT("in Impulse: struct Vector\nin BoneName: name\nin bVelChange: bool")},
		{TEXT("/Script/Engine.PrimitiveComponent"), TEXT("SetCollisionResponseToChannel"),
			TEXT("in Channel: byte ECollisionChannel\nin NewResponse: byte ECollisionResponse")},
		{TEXT("/Script/Engine.PointLightComponent"), TEXT("SetLightColor"), TEXT("in NewLightColor: struct LinearColor\nin bSRGB: bool = true")},
		{TEXT("/Script/Engine.SpotLightComponent"), TEXT("SetOuterConeAngle"), TEXT("in NewOuterConeAngle: real/float")},
		{TEXT("/Script/Engine.AudioComponent"), TEXT("FadeIn"),
			TEXT("in FadeInDuration: real/float\nin FadeVolumeLevel: real/float = 1.000000\nin StartTime: real/float = 0.000000\n"
				 "in FadeCurve: byte EAudioFaderCurve = Linear")},
		{TEXT("/Script/Engine.AudioComponent"), TEXT("GetPlayState"), TEXT("out ReturnValue: byte EAudioComponentPlayState")},
		{TEXT("/Script/Engine.CharacterMovementComponent"), TEXT("SetMovementMode"), TEXT("in NewMovementMode: byte EMovementMode\nin NewCustomMode: byte")},
		{TEXT("/Script/Engine.CharacterMovementComponent"), TEXT("IsFalling"), TEXT("out ReturnValue: bool")},
		{TEXT("/Script/Engine.Character"), TEXT("LaunchCharacter"), TEXT("in LaunchVelocity: struct Vector\nin bXYOverride: bool\nin bZOverride: bool")},
		{TEXT("/Script/Engine.Character"), TEXT("PlayAnimMontage"),
			TEXT("in AnimMontage: object AnimMontage\nin InPlayRate: real/float = 1.000000\nin StartSectionName: name\nout ReturnValue: real/float")},
		{TEXT("/Script/Engine.Pawn"), TEXT("AddMovementInput"), TEXT("in WorldDirection: struct Vector\nin ScaleValue: real/float = 1.000000\nin bForce: bool")},
		{TEXT("/Script/Engine.Controller"), TEXT("Possess"), TEXT("in InPawn: object Pawn")},
		{TEXT("/Script/Engine.PlayerController"), TEXT("GetHitResultUnderCursorByChannel"),
			TEXT("in TraceChannel: byte ETraceTypeQuery\nin bTraceComplex: bool = true\nout HitResult: struct HitResult\nout ReturnValue: bool")},
		{TEXT("/Script/UMG.WidgetLayoutLibrary"), TEXT("GetMousePositionScaledByDPI"),
			TEXT("in Player: object PlayerController\nout LocationX: real/float\nout LocationY: real/float\nout ReturnValue: bool")},
		{TEXT("/Script/UMG.WidgetLayoutLibrary"), TEXT("SlotAsCanvasSlot"), TEXT("in Widget: object Widget\nout ReturnValue: object CanvasPanelSlot")},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s::%s"), Case.Owner, Case.Function)));
		const UK2Node_CallFunction* Call = PlaceCall(Case.Owner, Case.Function);
		ASSERT_NE(Call, nullptr);
		// Outputs stand where the signature has them, not after the inputs: K2_SetWorldLocation
		// lists SweepHitResult before bTeleport.
		EXPECT_EQ(DescribeSignaturePins(Call), Case.Pins);
	}
}

TEST_F(GameplayLibraryCallsTest, PastedCallsOfTheLibrariesKeepTheirLinksAndCompileClean)
{
	FString Text;
	// The remaining checks are meaningless without the text, so a fixture that cannot be read
	// stops the test.
	ASSERT_TRUE(FFileHelper::LoadFileToString(Text, *FPaths::Combine(ORLIX_FIXTURES_DIR, TEXT("T3D/EngineGameplayLibraryCalls.t3d"))));
	TSet<UEdGraphNode*> Imported;
	FEdGraphUtilities::ImportNodesFromText(Graph, Text, Imported);
	ASSERT_EQ(Imported.Num(), 14);
	int32 LinkEnds = 0;
	for (const UEdGraphNode* Node : Imported)
	{
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			// An orphaned pin is one the pasted text carries but the node's function does not
			// declare, so a hit here points at a signature that differs from the engine's.
			EXPECT_FALSE(Pin->bOrphanedPin) << TCHAR_TO_UTF8(*Node->GetName()) << "." << TCHAR_TO_UTF8(*Pin->PinName.ToString());
			LinkEnds += Pin->LinkedTo.Num();
		}
	}
	// Fourteen links in the text, each seen from both of its ends.
	EXPECT_EQ(LinkEnds, 28);

	// Passing a log collects the compiler's messages, so the last check can demand that there are
	// none, warnings included.
	FCompilerResultsLog Log;
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Log);
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
	EXPECT_EQ(DescribeLibraryCallMessages(Log), TEXT(""));
}
