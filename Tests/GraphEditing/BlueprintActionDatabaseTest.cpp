/*
 * Checks the editor's database of Blueprint node spawners from the outside: spawners are looked up
 * by the menu text they show, invoked on real graphs, and the resulting nodes inspected. Lookups
 * go through FindActions, which walks the whole database afresh, so they show its state at that
 * moment; that is how the tests see Blueprints and sequences come, change and go. The fixture
 * prepares the modules, the asset registry and an empty undo history before the body of a test
 * runs. Tests that watch for updates fetch the database before they make their assets, so that it
 * exists when the change is announced.
 */
#include "AnimGraphNode_ApplyAdditive.h"
#include "AnimGraphNode_ApplyMeshSpaceAdditive.h"
#include "AnimGraphNode_BlendListByBool.h"
#include "AnimGraphNode_BlendListByEnum.h"
#include "AnimGraphNode_BlendListByInt.h"
#include "AnimGraphNode_DeadBlending.h"
#include "AnimGraphNode_Inertialization.h"
#include "AnimGraphNode_LayeredBoneBlend.h"
#include "AnimGraphNode_LinkedInputPose.h"
#include "AnimGraphNode_LocalRefPose.h"
#include "AnimGraphNode_LocalToComponentSpace.h"
#include "AnimGraphNode_MakeDynamicAdditive.h"
#include "AnimGraphNode_MeshRefPose.h"
#include "AnimGraphNode_Root.h"
#include "AnimGraphNode_SaveCachedPose.h"
#include "AnimGraphNode_SequencePlayer.h"
#include "AnimGraphNode_Slot.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimGraphNode_TwoWayBlend.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequence.h"
#include "Animation/Skeleton.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetRegistry/IAssetRegistry.h"
#include "AssetTestUtils.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintAssetNodeSpawner.h"
#include "BlueprintEventNodeSpawner.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "BlueprintNodeSpawner.h"
#include "BlueprintVariableNodeSpawner.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "EdGraphUtilities.h"
#include "Editor.h"
#include "EditorModules.h"
#include "GameFramework/Actor.h"
#include "K2Node_CallFunction.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_DynamicCast.h"
#include "K2Node_Event.h"
#include "K2Node_ExecutionSequence.h"
#include "K2Node_IfThenElse.h"
#include "K2Node_Knot.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_Self.h"
#include "K2Node_VariableGet.h"
#include "K2Node_VariableSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "MaterialGraph/MaterialGraphSchema.h"
#include "ScopedTestProject.h"
#include "ScopedTransaction.h"
#include "StringPrinters.h"
#include "Templates/Casts.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include <gtest/gtest.h>

namespace
{
	// A spawner paired with the object its database entry is filed under. Both are plain pointers
	// that keep nothing alive, so a result is good for immediate use and not for keeping across a
	// garbage collection.
	struct FFoundAction
	{
		UObject* Key = nullptr;
		UBlueprintNodeSpawner* Spawner = nullptr;
	};

	/** Every entry of the database whose menu name is MenuName (letter case included), in the database's order. */
	TArray<FFoundAction> FindActions(const FString& MenuName)
	{
		TArray<FFoundAction> Found;
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				// PrimeDefaultUiSpec is used because the menu texts may be filled in only on
				// request. The case-sensitive Equals matters, as FString's own == ignores case and
				// would take "Not Boolean" for "NOT Boolean".
				if (Spawner->PrimeDefaultUiSpec().MenuName.ToString().Equals(MenuName, ESearchCase::CaseSensitive))
				{
					// A key whose object is gone resolves to null, but its spawner is still
					// reported. A leftover entry therefore counts in the tests that expect no
					// match or exactly one.
					Found.Add({Entry.Key.ResolveObjectPtr(), Spawner});
				}
			}
		}
		return Found;
	}

	/** The first spawner of that menu name, of those under Key when one is given. */
	UBlueprintNodeSpawner* FindSpawner(const FString& MenuName, const UObject* Key = nullptr)
	{
		for (const FFoundAction& Action : FindActions(MenuName))
		{
			// A null Key accepts whatever comes first in the database's order. Names that several
			// classes share, such as "Get Tags", need a Key, or the result depends on that order.
			if (!Key || Action.Key == Key)
			{
				return Action.Spawner;
			}
		}
		return nullptr;
	}

	// Keeps the order of the Pins array and includes hidden pins, so comparing the result with a
	// list checks the order and the hidden pins too. These are the internal pin names, not the
	// labels drawn on the node.
	TArray<FString> PinNames(const UEdGraphNode* Node)
	{
		TArray<FString> Names;
		for (const UEdGraphPin* Pin : Node->Pins)
		{
			Names.Add(Pin->PinName.ToString());
		}
		return Names;
	}

	class BlueprintActionDatabaseTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			// The modules are loaded first because the next steps use the registry and GEditor;
			// GetChecked asserts when there is no registry.
			LoadEditorModules();
			// The engine's macro libraries are found through the registry, as the editor finds them.
			IAssetRegistry::GetChecked().SearchAllAssets(true);
			// Clears what earlier tests left in the undo history, so that an undo in a test can
			// only reach a transaction of that test.
			GEditor->ResetTransaction(INVTEXT("test"));
		}

		/** A new Actor Blueprint of a name no other test uses, announced to the registry as the editor's factories do. */
		UBlueprint* MakeBlueprint(const TCHAR* BaseName)
		{
			UBlueprint* Blueprint = MakeTestBlueprint(*FString::Printf(TEXT("/Game/Blueprints/%s%d"), BaseName, Counter++), AActor::StaticClass());
			// The database is expected to react to this announcement: tests look up the
			// Blueprint's menu entries straight afterwards, without saving or compiling it.
			FAssetRegistryModule::AssetCreated(Blueprint);
			return Blueprint;
		}

		// A member rather than a local of SetUp, so that it lives for the whole test: googletest
		// builds a new fixture object per test and destroys it after the body has run.
		FScopedTestProject Project;
		// Shared by all tests of the process and never reset, whatever the base name: if BP_Hero
		// is made first and BP_Door second, they become BP_Hero0 and BP_Door1. Tests must
		// therefore ask the Blueprint for its name instead of assuming one.
		static inline int32 Counter = 0;
	};
}

// Looks up a table of well-known nodes by exact menu name and compares node class, category,
// keywords and the start of the tooltip with what the spawner offers. The function behind "Print
// String" is then checked separately.
TEST_F(BlueprintActionDatabaseTest, EngineNodesAreListedWithTheMenuTextsTheEditorShows)
{
	// One expected menu entry. Category and Keywords are compared as whole texts, while
	// TooltipStart needs to match only the beginning, so the wording further on in an engine
	// tooltip may differ. Why serves only to explain a failure.
	struct FCase
	{
		const TCHAR* MenuName;
		UClass* NodeClass;
		const TCHAR* Category;
		const TCHAR* Keywords;
		const TCHAR* TooltipStart;
		const TCHAR* Why;
		// Names several classes share (BeginPlay, Tags) are checked on one of them.
		const UObject* Key = nullptr;
	};
	// Rows that leave out the last field get a null Key, and FindSpawner then takes the first
	// entry of that name. A new row whose name is shared by several classes should give its class
	// as Key.
	const FCase Cases[] = {
		{TEXT("Print String"), UK2Node_CallFunction::StaticClass(), TEXT("Development"), TEXT("log print"), TEXT("Prints a string to the log"),
			TEXT("a library function: spelled-out name, Category, Keywords and ToolTip metadata")},
		{TEXT("NOT Boolean"), UK2Node_CallFunction::StaticClass(), TEXT("Math|Boolean"), TEXT("! not negate"), TEXT(""), TEXT("a pure library function")},
		{TEXT("Get Actor Location"), UK2Node_CallFunction::StaticClass(), TEXT("Transformation"), TEXT("position"), TEXT("Returns the location"), TEXT("a member function named by its DisplayName")},
		{TEXT("Branch"), UK2Node_IfThenElse::StaticClass(), TEXT("Utilities|Flow Control"), TEXT("if bool branch"), TEXT("Branch Statement"),
			TEXT("a flow-control node class")},
		{TEXT("Sequence"), UK2Node_ExecutionSequence::StaticClass(), TEXT("Utilities|Flow Control"), TEXT("Series"), TEXT("Executes a series"),
			TEXT("a flow-control node class")},
		{TEXT("ForEachLoop"), UK2Node_MacroInstance::StaticClass(), TEXT("Utilities|Array"), TEXT(""), TEXT(""),
			TEXT("a macro of the engine's standard macro library, with its entry's category")},
		{TEXT("Event BeginPlay"), UK2Node_Event::StaticClass(), TEXT("Add Event"), TEXT(""), TEXT("Event when play begins"), TEXT("an event a Blueprint can implement"),
			AActor::StaticClass()},
		{TEXT("Add Custom Event..."), UK2Node_CustomEvent::StaticClass(), TEXT("Add Event"), TEXT(""), TEXT("An event with customizable"),
			TEXT("custom events")},
		{TEXT("Cast To Actor"), UK2Node_DynamicCast::StaticClass(), TEXT("Utilities|Casting"), TEXT("cast convert"), TEXT("Tries to access object as a Actor"),
			TEXT("one cast per Blueprint type")},
		{TEXT("Get a reference to self"), UK2Node_Self::StaticClass(), TEXT("Variables"), TEXT(""), TEXT(""), TEXT("the self node")},
		{TEXT("Add Reroute Node..."), UK2Node_Knot::StaticClass(), TEXT(""), TEXT(""), TEXT("Reroute Node"), TEXT("the reroute knot")},
		{TEXT("Get Tags"), UK2Node_VariableGet::StaticClass(), TEXT("Variables|Actor"), TEXT(""), TEXT(""), TEXT("a native member variable's getter"), AActor::StaticClass()},
		{TEXT("Set Tags"), UK2Node_VariableSet::StaticClass(), TEXT("Variables|Actor"), TEXT(""), TEXT(""), TEXT("and its setter"), AActor::StaticClass()},
		{TEXT("Two Way Blend"), UAnimGraphNode_TwoWayBlend::StaticClass(), TEXT("Animation|Blends"), TEXT(""), TEXT(""), TEXT("anim nodes by their menu titles and categories")},
		{TEXT("Blend Poses by bool"), UAnimGraphNode_BlendListByBool::StaticClass(), TEXT("Animation|Blends"), TEXT(""), TEXT("Blend List (by bool)"), TEXT("a blend list")},
		{TEXT("Layered blend per bone"), UAnimGraphNode_LayeredBoneBlend::StaticClass(), TEXT("Animation|Blends"), TEXT(""), TEXT(""), TEXT("a layered blend")},
		{TEXT("Slot 'DefaultSlot'"), UAnimGraphNode_Slot::StaticClass(), TEXT("Animation|Montage"), TEXT(""), TEXT(""), TEXT("the montage slot")},
		{TEXT("New Save cached pose..."), UAnimGraphNode_SaveCachedPose::StaticClass(), TEXT("Animation|Cached Poses"), TEXT(""), TEXT("Denotes an animation tree"),
			TEXT("a pose cache, named once placed")},
		{TEXT("Blend Poses by int"), UAnimGraphNode_BlendListByInt::StaticClass(), TEXT("Animation|Blends"), TEXT(""), TEXT("Blend List (by int)"), TEXT("a blend list by index")},
		{TEXT("Blend Poses (EARLineTraceChannels)"), UAnimGraphNode_BlendListByEnum::StaticClass(), TEXT("Animation|Blends"), TEXT(""),
			TEXT("Blend Poses (EARLineTraceChannels)"), TEXT("one blend list per enum Blueprints may use")},
		{TEXT("Inertialization"), UAnimGraphNode_Inertialization::StaticClass(), TEXT("Animation|Misc."), TEXT(""), TEXT("Inertialization"), TEXT("inertialization")},
		{TEXT("Dead Blending"), UAnimGraphNode_DeadBlending::StaticClass(), TEXT("Animation|Misc."), TEXT(""), TEXT("Performs inertialization"), TEXT("dead blending")},
		{TEXT("Local Space Ref Pose"), UAnimGraphNode_LocalRefPose::StaticClass(), TEXT("Animation|Poses"), TEXT(""), TEXT("Returns local space"), TEXT("the reference pose")},
		{TEXT("Apply Additive"), UAnimGraphNode_ApplyAdditive::StaticClass(), TEXT("Animation|Blends"), TEXT(""), TEXT("Apply additive animation"), TEXT("an additive")},
		{TEXT("Apply Mesh Space Additive"), UAnimGraphNode_ApplyMeshSpaceAdditive::StaticClass(), TEXT("Animation|Blends"), TEXT(""),
			TEXT("Apply mesh space additive animation"), TEXT("a mesh space additive")},
		{TEXT("Make Dynamic Additive"), UAnimGraphNode_MakeDynamicAdditive::StaticClass(), TEXT("Animation|Blends"), TEXT(""), TEXT("Create a dynamic additive pose"),
			TEXT("an additive made at run time")},
		{TEXT("Mesh Space Ref Pose"), UAnimGraphNode_MeshRefPose::StaticClass(), TEXT("Animation|Poses"), TEXT(""), TEXT("Returns mesh space"),
			TEXT("the component space reference pose")},
		{TEXT("Local To Component"), UAnimGraphNode_LocalToComponentSpace::StaticClass(), TEXT("Animation|Convert Spaces"), TEXT(""), TEXT(""), TEXT("a space conversion")},
		{TEXT("Input Pose"), UAnimGraphNode_LinkedInputPose::StaticClass(), TEXT("Animation|Linked Anim Graphs"), TEXT(""), TEXT("Inputs to a sub-animation graph"),
			TEXT("an input of the anim graph")},
	};
	for (const FCase& Case : Cases)
	{
		// The two traces add up, so a failure below prints both the reason for the row and its
		// menu name.
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Why));
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
		const UBlueprintNodeSpawner* Spawner = FindSpawner(Case.MenuName, Case.Key);
		// A fatal check, since the spawner is dereferenced below. It ends the whole test, so the
		// rows after a missing entry are not looked at.
		ASSERT_NE(Spawner, nullptr);
		const FBlueprintActionUiSpec& Spec = Spawner->PrimeDefaultUiSpec();
		EXPECT_EQ(Spawner->NodeClass.Get(), Case.NodeClass);
		// Compared through Equals to make letter case count. As EXPECT_TRUE would report only
		// "false", the actual text is streamed out for the failure message.
		EXPECT_TRUE(Spec.Category.ToString().Equals(Case.Category, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Spec.Category.ToString());
		EXPECT_TRUE(Spec.Keywords.ToString().Equals(Case.Keywords, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Spec.Keywords.ToString());
		EXPECT_TRUE(Spec.Tooltip.ToString().StartsWith(Case.TooltipStart, ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Spec.Tooltip.ToString());
	}

	// The node class is the same for every function call, so the table cannot tell which function
	// is meant. Here the spaced menu name "Print String" is tied to the function PrintString and
	// to the library class that owns it.
	const UBlueprintFunctionNodeSpawner* PrintString = Cast<UBlueprintFunctionNodeSpawner>(FindSpawner(TEXT("Print String")));
	ASSERT_NE(PrintString, nullptr);
	ASSERT_NE(PrintString->GetFunction(), nullptr);
	EXPECT_EQ(PrintString->GetFunction()->GetName(), TEXT("PrintString"));
	EXPECT_EQ(PrintString->GetFunction()->GetOwnerClass()->GetPathName(), TEXT("/Script/Engine.KismetSystemLibrary"));
}

TEST_F(BlueprintActionDatabaseTest, TheOrderOfEntriesIsTheSameOnEveryWalk)
{
	// Flattens the lists of all entries into one array, in the order in which the database
	// iterates them.
	auto Walk = []
	{
		TArray<UBlueprintNodeSpawner*> Spawners;
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			Spawners.Append(Entry.Value);
		}
		return Spawners;
	};
	const TArray<UBlueprintNodeSpawner*> First = Walk();
	// Without a lower bound, an empty database would pass the comparison and the loop below with
	// nothing checked.
	EXPECT_GT(First.Num(), 100);
	// The arrays hold pointers, so this asks for the very same spawner objects in the same order;
	// a database that made new spawners on each walk would fail too.
	EXPECT_EQ(Walk(), First);
	for (const UBlueprintNodeSpawner* Spawner : First)
	{
		EXPECT_FALSE(Spawner->PrimeDefaultUiSpec().MenuName.IsEmpty()) << TCHAR_TO_UTF8(*GetNameSafe(Spawner->NodeClass.Get()));
	}
}

// Follows a saved Blueprint through unloading and reloading. Its variable entries must go with the
// first copy and come back once, filed under the second.
TEST_F(BlueprintActionDatabaseTest, ABlueprintLoadedThroughTheRegistryOffersItsVariablesInPlaceOfTheUnloadedCopy)
{
	FBlueprintActionDatabase::Get();
	UBlueprint* Blueprint = MakeBlueprint(TEXT("BP_Hero"));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsInAir"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean)));
	// Copied as text while the Blueprint is still loaded, because the path is what finds the asset
	// again after the unload.
	const FString ObjectPath = Blueprint->GetPathName();
	ASSERT_TRUE(SaveTestAsset(Blueprint));
	UnloadTestPackage(*Blueprint->GetOutermost()->GetName());
	EXPECT_TRUE(FindActions(TEXT("Get bIsInAir")).IsEmpty());
	// The unloaded copy may be destroyed now, and the loaded one may take its memory: it is told apart by a weak pointer.
	const TWeakObjectPtr<UBlueprint> Unloaded(Blueprint);
	// Run after the entries are seen to be gone and before the reload, so that the database has to
	// cope with the old copy possibly being destroyed.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);

	// GetAsset loads the package when the object is not in memory, so this one call stands for an
	// asset being opened through the registry.
	UObject* Loaded = IAssetRegistry::GetChecked().GetAssetByObjectPath(FSoftObjectPath(ObjectPath)).GetAsset();
	ASSERT_NE(Loaded, nullptr);
	// Unloaded.Get() is null if the old copy was collected and the old object if it survived.
	// Loaded was just found non-null, so the check passes in the first case and does real work in
	// the second.
	ASSERT_NE(Loaded, Unloaded.Get());
	for (const TCHAR* MenuName : {TEXT("Get bIsInAir"), TEXT("Set bIsInAir")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(MenuName));
		const TArray<FFoundAction> Found = FindActions(MenuName);
		// Two matches would mean that the unloaded copy's entry was still there beside the new
		// one; none would mean that loading did not refresh the database.
		ASSERT_EQ(Found.Num(), 1);
		EXPECT_EQ(Found[0].Key, Loaded);
		EXPECT_EQ(Found[0].Spawner->PrimeDefaultUiSpec().Category.ToString(), TEXT("Variables|Default"));
		const UBlueprintVariableNodeSpawner* Variable = Cast<UBlueprintVariableNodeSpawner>(Found[0].Spawner);
		ASSERT_NE(Variable, nullptr);
		ASSERT_NE(Variable->GetVarProperty(), nullptr);
		EXPECT_EQ(Variable->GetVarProperty()->GetName(), TEXT("bIsInAir"));
	}
}

TEST_F(BlueprintActionDatabaseTest, TheDatabaseFollowsBlueprintsCreatedChangedAndDeleted)
{
	FBlueprintActionDatabase::Get();
	UBlueprint* Blueprint = MakeBlueprint(TEXT("BP_Door"));
	// Built from the real name because MakeBlueprint appends a number: for a Blueprint called
	// BP_Door3 the entry is "Cast To BP_Door3".
	const FString CastName = TEXT("Cast To ") + Blueprint->GetName();
	ASSERT_EQ(FindActions(CastName).Num(), 1);
	EXPECT_TRUE(FindActions(TEXT("Get OpenAngle")).IsEmpty());

	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("OpenAngle"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean)));
	// No compile comes between adding the variable and this lookup, so the structural change alone
	// must have refreshed the entries.
	EXPECT_EQ(FindActions(TEXT("Get OpenAngle")).Num(), 1);
	EXPECT_EQ(FindActions(TEXT("Set OpenAngle")).Num(), 1);

	// Only announces the deletion. No garbage collection runs before the lookups, so the entries
	// must vanish because of the announcement and not because the object was destroyed.
	FAssetRegistryModule::AssetDeleted(Blueprint);
	EXPECT_TRUE(FindActions(TEXT("Get OpenAngle")).IsEmpty());
	EXPECT_TRUE(FindActions(CastName).IsEmpty());
}

// Places three kinds of node inside one transaction, checks position, id and pins, and then
// expects a single undo to remove them all.
TEST_F(BlueprintActionDatabaseTest, InvokePlacesANodeWithItsPinsThatOneUndoTakesAway)
{
	UBlueprint* Blueprint = MakeBlueprint(TEXT("BP_Invoke"));
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	// A new event graph may already hold nodes, such as the disabled BeginPlay, so later counts
	// are taken relative to this one.
	const int32 NodesBefore = Graph->Nodes.Num();
	struct FCase
	{
		const TCHAR* MenuName;
		TArray<FString> Pins;
	};
	// The pins are listed in the order in which the nodes hold them, hidden ones included. The
	// order of the rows matters as well, since Placed is indexed by it below.
	const FCase Cases[] = {
		{TEXT("Branch"), {TEXT("execute"), TEXT("Condition"), TEXT("then"), TEXT("else")}},
		{TEXT("Print String"), {TEXT("execute"), TEXT("then"), TEXT("self"), TEXT("WorldContextObject"), TEXT("InString"), TEXT("bPrintToScreen"),
			TEXT("bPrintToLog"), TEXT("TextColor"), TEXT("Duration"), TEXT("Key")}},
		{TEXT("ForEachLoop"), {TEXT("Exec"), TEXT("Array"), TEXT("LoopBody"), TEXT("Array Element"), TEXT("Array Index"), TEXT("Completed")}},
	};
	TArray<UEdGraphNode*> Placed;
	{
		// The transaction closes at the end of this block. It has to be closed before
		// UndoTransaction is called, which is why the placing has a scope of its own.
		FScopedTransaction Transaction(INVTEXT("Place nodes"));
		// Records the node list as it is before the first node is added; that is the state the
		// undo has to bring back.
		Graph->Modify();
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.MenuName));
			UBlueprintNodeSpawner* Spawner = FindSpawner(Case.MenuName);
			ASSERT_NE(Spawner, nullptr);
			// The coordinates differ in size and sign, so swapped axes or a lost minus would show
			// in the checks of NodePosX and NodePosY.
			UEdGraphNode* Node = Spawner->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(320.0, -48.0));
			ASSERT_NE(Node, nullptr);
			EXPECT_EQ(Node->GetGraph(), Graph);
			EXPECT_EQ(Graph->Nodes.Last(), Node);
			EXPECT_TRUE(Node->NodeGuid.IsValid());
			EXPECT_EQ(Node->NodePosX, 320);
			EXPECT_EQ(Node->NodePosY, -48);
			EXPECT_EQ(PinNames(Node), Case.Pins);
			Placed.Add(Node);
		}
	}
	// Placed follows the rows of Cases: 0 is Branch, 1 is Print String, 2 is ForEachLoop. The
	// fatal checks in the loop end the test before this point if a node is missing, so the indices
	// are valid.
	EXPECT_EQ(Cast<UK2Node_MacroInstance>(Placed[2])->GetMacroGraph()->GetName(), TEXT("ForEachLoop"));
	// The text comes from the default argument the function itself declares for InString, carried
	// over to the pin.
	EXPECT_EQ(Placed[1]->FindPin(TEXT("InString"))->DefaultValue, TEXT("Hello"));
	ASSERT_EQ(Graph->Nodes.Num(), NodesBefore + 3);

	ASSERT_TRUE(GEditor->UndoTransaction());
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore);
	// The nodes are compared by address only and never dereferenced, as they no longer belong to
	// the graph.
	for (UEdGraphNode* Node : Placed)
	{
		EXPECT_FALSE(Graph->Nodes.Contains(Node));
	}
}

// Checks how a placed node refers to its member: through self or a target pin, with or without an
// id. It also checks when an event spawner makes a node and when it returns the one already there.
TEST_F(BlueprintActionDatabaseTest, VariableAndEventSpawnersSetTheirNodesUpForTheGraphsBlueprint)
{
	UBlueprint* Blueprint = MakeBlueprint(TEXT("BP_Member"));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("bIsInAir"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean)));
	UEdGraph* Graph = FBlueprintEditorUtils::FindEventGraph(Blueprint);

	// The Blueprint is given as Key because another test uses a variable of the same name, whose
	// entry must not be picked here.
	const UK2Node_VariableGet* Getter = Cast<UK2Node_VariableGet>(FindSpawner(TEXT("Get bIsInAir"), Blueprint)->Invoke(Graph, {}, FVector2D::ZeroVector));
	ASSERT_NE(Getter, nullptr);
	EXPECT_TRUE(Getter->VariableReference.IsSelfContext());
	EXPECT_EQ(PinNames(Getter), TArray<FString>({TEXT("bIsInAir"), TEXT("self")})) << "the Blueprint's own variable has a hidden self target";
	EXPECT_TRUE(Getter->Pins[1]->bHidden);
	EXPECT_EQ(Getter->Pins[0]->PinType.PinCategory, UEdGraphSchema_K2::PC_Boolean);

	// The id lets a reference find its variable again after a rename, which the name alone could
	// not.
	EXPECT_EQ(Getter->VariableReference.GetMemberGuid(), FBlueprintEditorUtils::FindMemberVariableGuidByName(Blueprint, TEXT("bIsInAir"))) << "named by its id too";

	const UK2Node_VariableGet* Tags = Cast<UK2Node_VariableGet>(FindSpawner(TEXT("Get Tags"), AActor::StaticClass())->Invoke(Graph, {}, FVector2D::ZeroVector));
	ASSERT_NE(Tags, nullptr);
	EXPECT_TRUE(Tags->VariableReference.IsSelfContext()) << "an inherited member is reached through self";
	EXPECT_FALSE(Tags->VariableReference.GetMemberGuid().IsValid()) << "a native member has no id";

	// Another Blueprint's variable is reached through the target pin, and its node says it was made so.
	UBlueprint* Other = MakeBlueprint(TEXT("BP_OtherMember"));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Other, TEXT("Speed"), MakeTestPinType(UEdGraphSchema_K2::PC_Int)));
	UK2Node_VariableGet* Speed = Cast<UK2Node_VariableGet>(FindSpawner(TEXT("Get Speed"), Other)->Invoke(Graph, {}, FVector2D::ZeroVector));
	ASSERT_NE(Speed, nullptr);
	EXPECT_FALSE(Speed->VariableReference.IsSelfContext());
	// The node must carry this mark itself, besides the reference naming the other class; the text
	// export below depends on it.
	EXPECT_EQ(Speed->SelfContextInfo, ESelfContextInfo::NotSelfContext);
	EXPECT_EQ(Speed->VariableReference.GetMemberParentClass(), Other->GeneratedClass.Get());
	EXPECT_EQ(Speed->VariableReference.GetMemberGuid(), FBlueprintEditorUtils::FindMemberVariableGuidByName(Other, TEXT("Speed")));
	ASSERT_NE(Speed->FindPin(UEdGraphSchema_K2::PN_Self), nullptr);
	EXPECT_FALSE(Speed->FindPin(UEdGraphSchema_K2::PN_Self)->bHidden);
	FString Text;
	// Copying nodes in the editor goes through this text. The search string includes the line
	// breaks and the indentation, so it matches only a complete property line.
	FEdGraphUtilities::ExportNodesToText({Speed}, Text);
	EXPECT_TRUE(Text.Contains(TEXT("\n   SelfContextInfo=NotSelfContext\n"), ESearchCase::CaseSensitive)) << TCHAR_TO_UTF8(*Text);

	// Invoked twice on one graph to see the names kept apart: the first event is CustomEvent, the
	// second CustomEvent_0, so the numbering starts at 0 and only with the second.
	const UK2Node_CustomEvent* First = Cast<UK2Node_CustomEvent>(FindSpawner(TEXT("Add Custom Event..."))->Invoke(Graph, {}, FVector2D::ZeroVector));
	const UK2Node_CustomEvent* Second = Cast<UK2Node_CustomEvent>(FindSpawner(TEXT("Add Custom Event..."))->Invoke(Graph, {}, FVector2D::ZeroVector));
	ASSERT_NE(First, nullptr);
	ASSERT_NE(Second, nullptr);
	EXPECT_EQ(First->CustomFunctionName.ToString(), TEXT("CustomEvent"));
	EXPECT_EQ(Second->CustomFunctionName.ToString(), TEXT("CustomEvent_0"));

	// A new Actor Blueprint has its BeginPlay already (disabled until used): that one is given, no second is made.
	const UBlueprintEventNodeSpawner* BeginPlaySpawner = Cast<UBlueprintEventNodeSpawner>(FindSpawner(TEXT("Event BeginPlay"), AActor::StaticClass()));
	ASSERT_NE(BeginPlaySpawner, nullptr);
	// Taken after the getters and custom events above were placed, so the checks below count only
	// what the two event spawners add: nothing for BeginPlay, one for EndPlay.
	const int32 NodesBefore = Graph->Nodes.Num();
	const UK2Node_Event* BeginPlay = Cast<UK2Node_Event>(BeginPlaySpawner->Invoke(Graph, {}, FVector2D::ZeroVector));
	ASSERT_NE(BeginPlay, nullptr);
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore);
	// Being handed out by Invoke must not enable the node: it is still the automatically placed
	// placeholder.
	EXPECT_TRUE(BeginPlay->IsAutomaticallyPlacedGhostNode());
	EXPECT_EQ(BeginPlay->FindEventSignatureFunction(), BeginPlaySpawner->GetEventFunction());

	// EndPlay is not there yet: it is made, once.
	const UBlueprintNodeSpawner* EndPlaySpawner = FindSpawner(TEXT("Event End Play"), AActor::StaticClass());
	ASSERT_NE(EndPlaySpawner, nullptr);
	UEdGraphNode* EndPlay = EndPlaySpawner->Invoke(Graph, {}, FVector2D::ZeroVector);
	ASSERT_NE(EndPlay, nullptr);
	// Marks the node as implementing the parent class's event rather than declaring a new
	// function.
	EXPECT_TRUE(Cast<UK2Node_Event>(EndPlay)->bOverrideFunction);
	EXPECT_EQ(Graph->Nodes.Num(), NodesBefore + 1);
	// The second Invoke must return the very node the first one made, since a Blueprint can
	// implement an event only once.
	EXPECT_EQ(EndPlaySpawner->Invoke(Graph, {}, FVector2D::ZeroVector), EndPlay);
}

// Collects the cases in which Invoke must return null and leave the graph as it was: wrong kind of
// graph, unrelated class, no graph at all, and a variable that no longer exists.
TEST_F(BlueprintActionDatabaseTest, SpawnersMakeNothingWhereTheirNodeCannotGoOrTheirMemberIsGone)
{
	UBlueprint* Blueprint = MakeBlueprint(TEXT("BP_Refuse"));
	ASSERT_TRUE(FBlueprintEditorUtils::AddMemberVariable(Blueprint, TEXT("Speed"), MakeTestPinType(UEdGraphSchema_K2::PC_Boolean)));
	UEdGraph* FunctionGraph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Jump"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, FunctionGraph, true, nullptr);
	// Counted after AddFunctionGraph, which puts the function's entry node into the graph.
	const int32 FunctionNodes = FunctionGraph->Nodes.Num();

	// Events start execution chains: only event graphs hold them.
	EXPECT_EQ(FindSpawner(TEXT("Event End Play"), AActor::StaticClass())->Invoke(FunctionGraph, {}, FVector2D::ZeroVector), nullptr);
	EXPECT_EQ(FindSpawner(TEXT("Add Custom Event..."))->Invoke(FunctionGraph, {}, FVector2D::ZeroVector), nullptr);
	EXPECT_EQ(FunctionGraph->Nodes.Num(), FunctionNodes);
	// The counterpart to the refusals above: the same graph takes an ordinary node, so it was the
	// events that were refused and not the graph.
	EXPECT_NE(FindSpawner(TEXT("Branch"))->Invoke(FunctionGraph, {}, FVector2D::ZeroVector), nullptr);
	// An event of a class the Blueprint does not derive from has no place in it: an actor component's Begin Play.
	const UBlueprintNodeSpawner* ForeignEvent = nullptr;
	// Menu names are matched exactly, and the Actor's own event is spelled "Event BeginPlay",
	// without the second space. Entries filed under the Actor class are skipped all the same; of
	// the others, the last one is kept.
	for (const FFoundAction& Action : FindActions(TEXT("Event Begin Play")))
	{
		ForeignEvent = Action.Key != AActor::StaticClass() ? Action.Spawner : ForeignEvent;
	}
	ASSERT_NE(ForeignEvent, nullptr);
	EXPECT_EQ(ForeignEvent->Invoke(FBlueprintEditorUtils::FindEventGraph(Blueprint), {}, FVector2D::ZeroVector), nullptr);
	EXPECT_EQ(FindSpawner(TEXT("Branch"))->Invoke(nullptr, {}, FVector2D::ZeroVector), nullptr);
	// Blueprint nodes need a graph of the Blueprint schema's kind.
	UEdGraph* MaterialGraph = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("Shading"), UEdGraph::StaticClass(), UMaterialGraphSchema::StaticClass());
	// This graph belongs to the same Blueprint as the others, so only its schema can be the reason
	// for the refusal. A plain node class and a function call are both tried, as they come from
	// different spawners.
	EXPECT_EQ(FindSpawner(TEXT("Branch"))->Invoke(MaterialGraph, {}, FVector2D::ZeroVector), nullptr);
	EXPECT_EQ(FindSpawner(TEXT("Print String"))->Invoke(MaterialGraph, {}, FVector2D::ZeroVector), nullptr);
	EXPECT_TRUE(MaterialGraph->Nodes.IsEmpty());

	// A spawner kept from before its variable went away.
	UBlueprintNodeSpawner* Getter = FindSpawner(TEXT("Get Speed"), Blueprint);
	ASSERT_NE(Getter, nullptr);
	// The variable is taken straight out of the Blueprint's list and the class regenerated while
	// Getter still refers to it. Invoke has to notice by itself that the member is gone, even
	// though the spawner was valid when it was found.
	Blueprint->NewVariables.Empty();
	Blueprint->RegenerateClass(Blueprint->GeneratedClass.Get(), nullptr);
	UEdGraph* EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	const int32 EventNodes = EventGraph->Nodes.Num();
	EXPECT_EQ(Getter->Invoke(EventGraph, {}, FVector2D::ZeroVector), nullptr);
	EXPECT_EQ(EventGraph->Nodes.Num(), EventNodes);
}

// Covers anim nodes, which belong in anim graphs only, and the players that are offered per
// animation sequence once the registry knows of it.
TEST_F(BlueprintActionDatabaseTest, AnimGraphsGetAnimNodesAndAPlayerForEachSequenceOfTheRegistry)
{
	FBlueprintActionDatabase::Get();
	// Made directly instead of through MakeBlueprint, which makes only Actor Blueprints and takes
	// no Blueprint class.
	UAnimBlueprint* Blueprint = Cast<UAnimBlueprint>(MakeTestBlueprint(TEXT("/Game/ABP_Hero"), UAnimInstance::StaticClass(), UAnimBlueprint::StaticClass()));
	ASSERT_NE(Blueprint, nullptr);
	// Given a package of its own, so that it has a full asset path for the sequence's Skeleton tag
	// to name.
	USkeleton* Skeleton = NewObject<USkeleton>(CreatePackage(TEXT("/Game/SK_Hero")), TEXT("SK_Hero"), RF_Public | RF_Standalone);
	Blueprint->TargetSkeleton = Skeleton;
	UEdGraph* AnimGraph = nullptr;
	// The anim graph is kept among the function graphs and is recognised by its fixed name; graphs
	// of other names leave AnimGraph as it was.
	for (UEdGraph* Graph : Blueprint->FunctionGraphs)
	{
		AnimGraph = Graph->GetFName() == UEdGraphSchema_K2::GN_AnimGraph ? Graph : AnimGraph;
	}
	ASSERT_NE(AnimGraph, nullptr);

	// Sinks come with their graphs; the rest of the anim nodes are offered by their class.
	EXPECT_TRUE(FindActions(TEXT("Output Pose")).IsEmpty());
	UBlueprintNodeSpawner* StateMachine = FindSpawner(TEXT("State Machine"));
	ASSERT_NE(StateMachine, nullptr);
	EXPECT_EQ(StateMachine->NodeClass.Get(), UAnimGraphNode_StateMachine::StaticClass());
	EXPECT_EQ(StateMachine->PrimeDefaultUiSpec().Category.ToString(), TEXT("Animation"));
	// The same spawner is tried on both graphs of one Blueprint, refused here and accepted below,
	// so the kind of graph alone decides.
	EXPECT_EQ(StateMachine->Invoke(FBlueprintEditorUtils::FindEventGraph(Blueprint), {}, FVector2D::ZeroVector), nullptr)
		<< "anim nodes have no place in an event graph";
	EXPECT_NE(StateMachine->Invoke(AnimGraph, {}, FVector2D::ZeroVector), nullptr);

	UAnimSequence* Walk = NewObject<UAnimSequence>(CreatePackage(TEXT("/Game/Anims/Walk")), TEXT("Walk"), RF_Public | RF_Standalone);
	// Set before the sequence is announced, so that the asset data built from it can carry the
	// Skeleton tag read below.
	Walk->SetSkeleton(Skeleton);
	// Creating the object is not enough to be listed; the player appears once the registry is told
	// of the asset.
	EXPECT_TRUE(FindActions(TEXT("Play 'Walk'")).IsEmpty());
	FAssetRegistryModule::AssetCreated(Walk);
	const UBlueprintAssetNodeSpawner* Player = Cast<UBlueprintAssetNodeSpawner>(FindSpawner(TEXT("Play 'Walk'")));
	ASSERT_NE(Player, nullptr);
	EXPECT_EQ(Player->NodeClass.Get(), UAnimGraphNode_SequencePlayer::StaticClass());
	EXPECT_EQ(Player->GetAssetData().GetObjectPathString(), TEXT("/Game/Anims/Walk.Walk"));
	EXPECT_EQ(Player->GetAssetData().GetClass(), UAnimSequence::StaticClass());
	// The tag holds the export form, class path and then the object path in quotes:
	// /Script/Engine.Skeleton'/Game/SK_Hero.SK_Hero'. A bare object path would not match.
	EXPECT_EQ(Player->GetAssetData().GetTagValueRef<FString>(TEXT("Skeleton")), FObjectPropertyBase::GetExportPath(Skeleton));
	// Works from the asset data alone, which is how a menu can filter players by skeleton without
	// loading the sequences.
	EXPECT_TRUE(Skeleton->IsCompatibleForEditor(Player->GetAssetData()));

	const UAnimGraphNode_SequencePlayer* Node = Cast<UAnimGraphNode_SequencePlayer>(Player->Invoke(AnimGraph, {}, FVector2D::ZeroVector));
	ASSERT_NE(Node, nullptr);
	EXPECT_EQ(Node->GetAnimationAsset(), Walk);
	ASSERT_NE(Node->FindPin(TEXT("Pose"), EGPD_Output), nullptr);
	EXPECT_EQ(Node->FindPin(TEXT("PlayRate"), EGPD_Input), nullptr) << "the play rate is folded away until shown, as the editor places a player";
}

// Shows that calls to a Blueprint's own functions and custom events are offered after compiling,
// and that the placed call nodes refer to them through self and by id.
TEST_F(BlueprintActionDatabaseTest, ACompiledBlueprintOffersCallsOfItsFunctionsAndCustomEvents)
{
	FBlueprintActionDatabase::Get();
	UBlueprint* Blueprint = MakeBlueprint(TEXT("BP_Gate"));
	UEdGraph* Function = FBlueprintEditorUtils::CreateNewGraph(Blueprint, TEXT("OpenGate"), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Function, true, nullptr);
	UEdGraph* EventGraph = FBlueprintEditorUtils::FindEventGraph(Blueprint);
	ASSERT_NE(FindSpawner(TEXT("Add Custom Event..."))->Invoke(EventGraph, {}, FVector2D::ZeroVector), nullptr);
	// The event node exists, but the class has no function for it until the Blueprint is compiled,
	// so there is nothing to call yet.
	EXPECT_EQ(FindSpawner(TEXT("Custom Event"), Blueprint), nullptr);

	FKismetEditorUtilities::CompileBlueprint(Blueprint);
	// The menu names are the spaced forms of OpenGate and CustomEvent, the latter being the
	// default name the placed event received.
	for (const TCHAR* MenuName : {TEXT("Open Gate"), TEXT("Custom Event")})
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(MenuName));
		// Looked up only after compiling, so that the spawner's function is the one belonging to
		// the freshly compiled class.
		const UBlueprintFunctionNodeSpawner* Call = Cast<UBlueprintFunctionNodeSpawner>(FindSpawner(MenuName, Blueprint));
		ASSERT_NE(Call, nullptr);
		ASSERT_NE(Call->GetFunction(), nullptr);
		const UK2Node_CallFunction* Node = Cast<UK2Node_CallFunction>(Call->Invoke(EventGraph, {}, FVector2D::ZeroVector));
		ASSERT_NE(Node, nullptr);
		EXPECT_EQ(Node->GetTargetFunction(), Call->GetFunction());
		// Function and caller are in the same Blueprint, so the reference goes through self. The
		// id check that follows wraps the literal in an FString to compare text instead of
		// pointers, and can search for the custom event's node because only one was placed.
		EXPECT_TRUE(Node->FunctionReference.IsSelfContext());
		// The id of the function's graph, or of the custom event's node.
		EXPECT_EQ(Node->FunctionReference.GetMemberGuid(), MenuName == FString(TEXT("Open Gate")) ? Function->GraphGuid : FindTestNode<UK2Node_CustomEvent>(EventGraph)->NodeGuid);
	}
	// The events the Blueprint implements are offered by the class that declares them, not again by the Blueprint.
	for (const FFoundAction& Action : FindActions(TEXT("Event BeginPlay")))
	{
		EXPECT_NE(Action.Key, Blueprint);
	}
}
