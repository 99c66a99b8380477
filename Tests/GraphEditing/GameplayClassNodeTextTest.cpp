#include "AssetTestUtils.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EditorModules.h"
#include "GameFramework/Character.h"
#include "K2Node_CallFunction.h"
#include "K2Node_Event.h"
#include "NodeTextTestUtils.h"
#include "ScopedTestProject.h"
#include "UObject/UnrealType.h"
#include <gtest/gtest.h>

// Calls and events of the gameplay classes Blueprints use most (the actor, pawn, character, controllers, movement,
// scene, camera and spring arm components), pasted in the editor's form and copied again.
namespace GameplayClassNodeText
{
	using namespace NodeTextTest;

	const TCHAR* const Actor = TEXT("/Script/Engine.Actor");
	const TCHAR* const Pawn = TEXT("/Script/Engine.Pawn");
	const TCHAR* const Character = TEXT("/Script/Engine.Character");
	const TCHAR* const Controller = TEXT("/Script/Engine.Controller");
	const TCHAR* const PlayerController = TEXT("/Script/Engine.PlayerController");
	const TCHAR* const CharacterMovement = TEXT("/Script/Engine.CharacterMovementComponent");
	const TCHAR* const Movement = TEXT("/Script/Engine.MovementComponent");
	const TCHAR* const SceneComponent = TEXT("/Script/Engine.SceneComponent");
	const TCHAR* const Camera = TEXT("/Script/Engine.CameraComponent");
	const TCHAR* const SpringArm = TEXT("/Script/Engine.SpringArmComponent");

	/** The pin records of a node text, one "CustomProperties Pin (...)" line each, by pin id. */
	TMap<FString, FString> PinRecords(const FString& Text)
	{
		TMap<FString, FString> Records;
		TArray<FString> Lines;
		Text.ParseIntoArrayLines(Lines);
		for (const FString& Line : Lines)
		{
			const FString Record = Line.TrimStart();
			if (Record.StartsWith(TEXT("CustomProperties Pin (PinId=")))
			{
				Records.Add(Record.Mid(28, 32), Record);
			}
		}
		return Records;
	}

	/** Where the second copy's records differ from the first's, one pin a line. */
	FString RecordDifferences(const TMap<FString, FString>& First, const TMap<FString, FString>& Second)
	{
		TArray<FString> Lines;
		for (const TPair<FString, FString>& Pair : First)
		{
			const FString* Again = Second.Find(Pair.Key);
			if (!Again || !Again->Equals(Pair.Value, ESearchCase::CaseSensitive))
			{
				Lines.Add(FString::Printf(TEXT("first  %s\nsecond %s"), *Pair.Value, Again ? **Again : TEXT("(none)")));
			}
		}
		if (First.Num() != Second.Num())
		{
			Lines.Add(FString::Printf(TEXT("%d records first, %d second"), First.Num(), Second.Num()));
		}
		return FString::Join(Lines, TEXT("\n"));
	}

	/** A row: the class, the function, the node's form (a pure or impure call, or an event the Blueprint implements) and the declared pins. */
	enum class EForm : uint8
	{
		Impure,
		Pure,
		Event,
	};

	struct FRow
	{
		const TCHAR* Owner;
		const TCHAR* Function;
		EForm Form;
		const TCHAR* Pins;
	};
}

/** A Character Blueprint whose event graph starts empty: every class of the table is its own class or one its components have. */
class GameplayClassNodeTextTest : public testing::Test
{
protected:
	void SetUp() override
	{
		LoadEditorModules();
		Blueprint = MakeTestBlueprint(TEXT("/Game/Gameplay/BP_Runner"), ACharacter::StaticClass());
		ASSERT_NE(Blueprint, nullptr);
		Graph = NodeTextTest::EmptyEventGraph(Blueprint);
	}

	void TearDown() override { UnloadTestPackage(TEXT("/Game/Gameplay/BP_Runner")); }

	void EmptyGraph()
	{
		for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(Graph->Nodes))
		{
			Node->DestroyNode();
		}
	}

	FScopedTestProject Project;
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
};

TEST_F(GameplayClassNodeTextTest, PastedCallsAndEventsGetTheEnginesPinsAndCopyBackAsPasted)
{
	using namespace GameplayClassNodeText;
	const TArray<FRow> Rows = {
		// Transforms and offsets: sweep outputs, a transform by const reference, advanced pins named by metadata.
		{Actor, TEXT("K2_AddActorWorldOffset"), EForm::Impure, TEXT("in DeltaLocation: struct Vector\nin bSweep: bool\nout SweepHitResult: struct HitResult\nin bTeleport: bool")},
		{Actor, TEXT("K2_SetActorTransform"), EForm::Impure, TEXT("in NewTransform: struct Transform &\nin bSweep: bool\nout SweepHitResult: struct HitResult\nin bTeleport: bool\nout ReturnValue: bool")},
		{Actor, TEXT("K2_AddActorLocalRotation"), EForm::Impure, TEXT("in DeltaRotation: struct Rotator\nin bSweep: bool (advanced)\nout SweepHitResult: struct HitResult (advanced)\nin bTeleport: bool (advanced)")},
		{Actor, TEXT("GetActorBounds"), EForm::Pure, TEXT("in bOnlyCollidingComponents: bool\nout Origin: struct Vector\nout BoxExtent: struct Vector\nin bIncludeFromChildActors: bool")},
		// Attachment: enumeration-class rules, a default given by metadata named after its parameter, the detach rules' declared defaults.
		{Actor, TEXT("K2_AttachToActor"), EForm::Impure,
			TEXT("in ParentActor: object Actor\nin SocketName: name\nin LocationRule: byte EAttachmentRule\nin RotationRule: byte EAttachmentRule\nin ScaleRule: byte EAttachmentRule\n")
			TEXT("in bWeldSimulatedBodies: bool = true\nout ReturnValue: bool")},
		{Actor, TEXT("K2_DetachFromActor"), EForm::Impure,
			TEXT("in LocationRule: byte EDetachmentRule = KeepRelative\nin RotationRule: byte EDetachmentRule = KeepRelative\nin ScaleRule: byte EDetachmentRule = KeepRelative")},
		// Owner, life span, tags, overlaps (an output array typed by its class filter), input and tick.
		{Actor, TEXT("SetOwner"), EForm::Impure, TEXT("in NewOwner: object Actor")},
		{Actor, TEXT("SetLifeSpan"), EForm::Impure, TEXT("in InLifespan: real/float")},
		{Actor, TEXT("ActorHasTag"), EForm::Pure, TEXT("in Tag: name\nout ReturnValue: bool")},
		{Actor, TEXT("GetOverlappingActors"), EForm::Pure, TEXT("out OverlappingActors: object Actor []\nin ClassFilter: class Actor")},
		{Actor, TEXT("EnableInput"), EForm::Impure, TEXT("in PlayerController: object PlayerController")},
		{Actor, TEXT("SetTickGroup"), EForm::Impure, TEXT("in NewTickGroup: byte ETickingGroup")},
		{Actor, TEXT("GetComponentsByTag"), EForm::Pure, TEXT("in ComponentClass: class ActorComponent\nin Tag: name\nout ReturnValue: object ActorComponent []")},
		// Defaults as the header tool writes them: a zero vector, no object, no name, a float.
		{Actor, TEXT("MakeNoise"), EForm::Impure,
			TEXT("in Loudness: real/float = 1.000000\nin NoiseInstigator: object Pawn\nin NoiseLocation: struct Vector\nin MaxRange: real/float = 0.000000\nin Tag: name")},
		{Actor, TEXT("WasRecentlyRendered"), EForm::Pure, TEXT("in Tolerance: real/float = 0.200000\nout ReturnValue: bool")},
		// Events a Blueprint implements: damage with a const damage type, a key, none at all.
		{Actor, TEXT("ReceiveAnyDamage"), EForm::Event,
			TEXT("out Damage: real/float\nout DamageType: object DamageType\nout InstigatedBy: object Controller\nout DamageCauser: object Actor")},
		{Actor, TEXT("ReceiveActorOnClicked"), EForm::Event, TEXT("out ButtonPressed: struct Key")},
		{Actor, TEXT("ReceiveDestroyed"), EForm::Event, TEXT("")},
		// A static function of the pawn with no target, and a character's query.
		{Pawn, TEXT("GetMovementBaseActor"), EForm::Pure, TEXT("in Pawn: object Pawn\nout ReturnValue: object Actor")},
		{Character, TEXT("GetBaseTranslationOffset"), EForm::Pure, TEXT("out ReturnValue: struct Vector")},
		{Controller, TEXT("LineOfSightTo"), EForm::Pure, TEXT("in Other: object Actor\nin ViewPoint: struct Vector\nin bAlternateChecks: bool\nout ReturnValue: bool")},
		// A call the owning player runs as a client call, with a camera shake class, an enumeration class default and a zero rotator.
		{PlayerController, TEXT("ClientStartCameraShake"), EForm::Impure,
			TEXT("in Shake: class CameraShakeBase\nin Scale: real/float = 1.000000\nin PlaySpace: byte ECameraShakePlaySpace = CameraLocal\nin UserPlaySpaceRot: struct Rotator")},
		{PlayerController, TEXT("GetStreamingSourceShapes"), EForm::Pure, TEXT("out OutShapes: struct StreamingSourceShape []")},
		// Movement: an output structure the catalogue declares, a mask by const reference, an enumeration class.
		{CharacterMovement, TEXT("K2_FindFloor"), EForm::Pure, TEXT("in CapsuleLocation: struct Vector\nout FloorResult: struct FindFloorResult")},
		{CharacterMovement, TEXT("SetAvoidanceGroupMask"), EForm::Impure, TEXT("in GroupMask: struct NavAvoidanceMask &")},
		{Movement, TEXT("SetPlaneConstraintAxisSetting"), EForm::Impure, TEXT("in NewAxisSetting: byte EPlaneConstraintAxisSetting")},
		// Components: a deprecated attach kept with its defaults, a namespaced enumeration, a regular one.
		{SceneComponent, TEXT("K2_AttachTo"), EForm::Impure,
			TEXT("in InParent: object SceneComponent\nin InSocketName: name\nin AttachType: byte EAttachLocation = KeepRelativeOffset\nin bWeldSimulatedBodies: bool = true\nout ReturnValue: bool")},
		{Camera, TEXT("SetProjectionMode"), EForm::Impure, TEXT("in InProjectionMode: byte ECameraProjectionMode")},
		{Camera, TEXT("SetAspectRatioAxisConstraint"), EForm::Impure, TEXT("in InAspectRatioAxisConstraint: byte EAspectRatioAxisConstraint")},
		{SpringArm, TEXT("GetTargetRotation"), EForm::Pure, TEXT("out ReturnValue: struct Rotator")},
	};
	int32 Index = 0;
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(*FString::Printf(TEXT("%s::%s"), Row.Owner, Row.Function)));
		EmptyGraph();
		const FString Name = (Row.Form == EForm::Event ? TEXT("K2Node_Event_") : TEXT("K2Node_CallFunction_")) + FString::FromInt(Index++);
		const FString Head = Row.Form == EForm::Event ? EventHead(*Name, Row.Owner, Row.Function) : CallHead(*Name, Row.Owner, Row.Function, Row.Form == EForm::Pure);
		const TSet<UEdGraphNode*> Pasted = Paste(Graph, Head + TEXT("End Object\n"));
		ASSERT_EQ(Pasted.Num(), 1) << "the block is a node";
		UEdGraphNode* Node = *Pasted.CreateConstIterator();
		if (Row.Form == EForm::Event)
		{
			const UK2Node_Event* Event = Cast<UK2Node_Event>(Node);
			ASSERT_NE(Event, nullptr);
			ASSERT_NE(Event->FindEventSignatureFunction(), nullptr) << "the class declares the event";
			EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Node)), TCHAR_TO_UTF8(*EventPins(Row.Pins)));
		}
		else
		{
			const UK2Node_CallFunction* Call = Cast<UK2Node_CallFunction>(Node);
			ASSERT_NE(Call, nullptr);
			ASSERT_NE(Call->GetTargetFunction(), nullptr) << "the class declares the function";
			EXPECT_EQ(Call->IsNodePure(), Row.Form == EForm::Pure) << "the engine declares it pure or not";
			EXPECT_STREQ(TCHAR_TO_UTF8(*DescribeDeclaredPins(Node)), TCHAR_TO_UTF8(Row.Pins));
		}

		// The copy pastes again into the same node: every pin record comes back field for field.
		const FString Copied = ExportText({Node});
		EmptyGraph();
		const TSet<UEdGraphNode*> Again = Paste(Graph, Copied);
		ASSERT_EQ(Again.Num(), 1);
		EXPECT_EQ(std::string(TCHAR_TO_UTF8(*RecordDifferences(GameplayClassNodeText::PinRecords(Copied), GameplayClassNodeText::PinRecords(ExportText({*Again.CreateConstIterator()}))))), "");
	}
}

TEST_F(GameplayClassNodeTextTest, EveryCallableFunctionOfTheGameplayClassesIsPlacedAndTheBlueprintCompiles)
{
	using namespace GameplayClassNodeText;
	using K2 = UEdGraphSchema_K2;
	// The calls the Blueprint makes on itself run one after another from Begin Play, so the compile takes them in; a call
	// with an input by reference (which must be wired, in the engine too) or of a component class is placed only.
	const TSet<UEdGraphNode*> Start = Paste(Graph, EventHead(TEXT("K2Node_Event_0"), Actor, TEXT("ReceiveBeginPlay")) + TEXT("End Object\n"));
	ASSERT_EQ(Start.Num(), 1);
	UEdGraphPin* Then = (*Start.CreateConstIterator())->FindPin(K2::PN_Then);
	ASSERT_NE(Then, nullptr);
	int32 Placed = 0;
	int32 Run = 0;
	for (const TCHAR* Path : {Actor, Pawn, Character, Controller, PlayerController, CharacterMovement, TEXT("/Script/Engine.PawnMovementComponent"),
			 TEXT("/Script/Engine.NavMovementComponent"), Movement, SceneComponent, Camera, SpringArm})
	{
		const UClass* Class = FindObject<UClass>(nullptr, Path);
		ASSERT_NE(Class, nullptr) << TCHAR_TO_UTF8(Path);
		for (TFieldIterator<UFunction> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			if (!It->HasAnyFunctionFlags(FUNC_BlueprintCallable) || It->HasMetaData(TEXT("BlueprintInternalUseOnly")))
			{
				continue;
			}
			SCOPED_TRACE(TCHAR_TO_UTF8(*It->GetPathName()));
			UK2Node_CallFunction* Call = AddEmptyTestNode<UK2Node_CallFunction>(Graph);
			Call->SetFromFunction(*It);
			Call->CreateNewGuid();
			Call->AllocateDefaultPins();
			ASSERT_NE(Call->GetTargetFunction(), nullptr);
			++Placed;
			// An editor-only function is placed only: a runtime Blueprint that runs one does not compile, in the engine too.
			const bool bOnSelf = Blueprint->ParentClass->IsChildOf(Class) && !It->HasAnyFunctionFlags(FUNC_Static | FUNC_EditorOnly);
			const bool bTakesReference = Call->Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->Direction == EGPD_Input && Pin->PinType.bIsReference; });
			UEdGraphPin* Execute = Call->FindPin(K2::PN_Execute);
			if (bOnSelf && !bTakesReference && Execute)
			{
				Then->MakeLinkTo(Execute);
				Then = Call->FindPinChecked(K2::PN_Then);
				++Run;
			}
		}
	}
	EXPECT_GT(Placed, 350) << "the classes' Blueprint-callable functions";
	EXPECT_GT(Run, 60) << "the actor's, pawn's and character's own impure calls";
	EXPECT_STREQ(TCHAR_TO_UTF8(*NodeTextTest::Compile(Blueprint)), "");
	EXPECT_EQ(Blueprint->Status, BS_UpToDate);
}
