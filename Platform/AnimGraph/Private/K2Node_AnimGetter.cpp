/*
 * Implements a function call node that reads animation data, such as a value of an asset player, a
 * state machine, a state or a transition. GetMenuActions builds one menu entry for each getter and
 * each node it can read, and packs the choice into an FNodeSpawnData. When an entry is used,
 * PostSpawnNodeSetup copies that data onto the new node. The index parameters of the getter stay
 * hidden as pins, since the source nodes kept on the node stand for them. Pasting looks up the
 * sources again and rebuilds the title, and compilation reports an error when a required source
 * node is gone.
 */
#include "K2Node_AnimGetter.h"
#include "AnimGraphNode_AssetPlayerBase.h"
#include "AnimGraphNode_StateMachine.h"
#include "AnimStateNode.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/AnimationAsset.h"
#include "AnimationGraphSchema.h"
#include "AnimationStateMachineGraph.h"
#include "AnimationTransitionGraph.h"
#include "AnimationTransitionSchema.h"
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraph/EdGraphPin.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Templates/Casts.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_AnimGetter, UK2Node_CallFunction, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("SourceNode"), &UK2Node_AnimGetter::SourceNode);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("SourceStateNode"), &UK2Node_AnimGetter::SourceStateNode);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("GetterClass"), &UK2Node_AnimGetter::GetterClass);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("SourceAnimBlueprint"), &UK2Node_AnimGetter::SourceAnimBlueprint);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("CachedTitle"), &UK2Node_AnimGetter::CachedTitle);
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Contexts"), &UK2Node_AnimGetter::Contexts);
})

namespace
{
	/** The index parameters of the getters, which the compile fills from the node the getter reads. */
	const TCHAR* const NodeIndexPinNames[] = {TEXT("CurrentTime"), TEXT("AssetPlayerIndex"), TEXT("MachineIndex"), TEXT("StateIndex"), TEXT("TransitionIndex")};

	/** The Blueprint's nodes of class T, in any of its graphs. */
	template <typename T>
	TArray<T*> GetBlueprintNodes(const UBlueprint* Blueprint)
	{
		// GetNodesOfClass appends to the array, so one array gathers the nodes of all the graphs.
		TArray<T*> Nodes;
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			Graph->GetNodesOfClass(Nodes);
		}
		return Nodes;
	}

	/** The state machine node whose graph holds Node, or null. */
	UAnimGraphNode_StateMachine* GetOwningMachine(const UEdGraphNode* Node)
	{
		// Follows the chain of outers: the node lies in a state machine graph, and that graph lies
		// in its state machine node. A node in another kind of graph gives null.
		const UAnimationStateMachineGraph* Graph = Cast<UAnimationStateMachineGraph>(Node->GetOuter());
		return Graph ? Cast<UAnimGraphNode_StateMachine>(Graph->GetOuter()) : nullptr;
	}
}

// The order matters: the state is settled first, the machine is then found from that state, and
// the title is built last from both.
void UK2Node_AnimGetter::PostPasteNode()
{
	Super::PostPasteNode();
	SourceAnimBlueprint = Cast<UAnimBlueprint>(GetBlueprint());
	RestoreStateMachineState();
	RestoreStateMachineNode();
	UpdateCachedTitle();
}

void UK2Node_AnimGetter::AllocateDefaultPins()
{
	Super::AllocateDefaultPins();
	for (const TCHAR* PinName : NodeIndexPinNames)
	{
		// A getter has only some of these parameters, so a name without a pin is skipped.
		if (UEdGraphPin* Pin = FindPin(PinName))
		{
			Pin->bHidden = true;
		}
	}
}

// The title is the same for every title type and is not worked out here, so code that changes the
// getter or its sources must also refresh CachedTitle.
FText UK2Node_AnimGetter::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return CachedTitle;
}

bool UK2Node_AnimGetter::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* Schema) const
{
	return Cast<UAnimationGraphSchema>(Schema) != nullptr || Cast<UAnimationTransitionSchema>(Schema) != nullptr;
}

void UK2Node_AnimGetter::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// The entries name nodes of one Blueprint: offered only while that Blueprint's entries are listed.
	const UAnimBlueprint* AnimBlueprint = Cast<UAnimBlueprint>(ActionRegistrar.GetActionKeyFilter());
	if (!AnimBlueprint || !ActionRegistrar.IsOpenForRegistration(AnimBlueprint))
	{
		return;
	}
	// A Blueprint may derive from another Blueprint, so the walk goes up to the nearest native
	// class. The field iterator below also visits the functions of its parents.
	UClass* NativeClass = AnimBlueprint->ParentClass;
	while (NativeClass && !NativeClass->HasAnyClassFlags(CLASS_Native))
	{
		NativeClass = NativeClass->GetSuperClass();
	}
	if (!NativeClass)
	{
		return;
	}
	// Params is taken by value: each entry gets its own title and its delegate keeps its own copy,
	// so the loops below can go on changing theirs.
	const auto AddEntry = [this, &ActionRegistrar, AnimBlueprint](FNodeSpawnData Params)
	{
		UpdateCachedTitle(Params);
		UBlueprintNodeSpawner* Spawner = UBlueprintNodeSpawner::Create(UK2Node_AnimGetter::StaticClass(), nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([Setup = const_cast<UK2Node_AnimGetter*>(this), Params](UEdGraphNode* NewNode, bool bIsTemplateNode)
			{
				// Setup serves only to make the call; PostSpawnNodeSetup writes to NewNode and
				// leaves this node as it is.
				Setup->PostSpawnNodeSetup(NewNode, bIsTemplateNode, Params);
			}));
		Spawner->DefaultMenuSignature.MenuName = Params.CachedTitle;
		ActionRegistrar.AddBlueprintAction(AnimBlueprint, Spawner);
	};
	for (TFieldIterator<UFunction> It(NativeClass); It; ++It)
	{
		UFunction* Getter = *It;
		if (!Getter->HasMetaData(TEXT("AnimGetter")) || !Getter->HasAnyFunctionFlags(FUNC_Native))
		{
			continue;
		}
		FNodeSpawnData Params;
		Params.AnimInstanceClass = NativeClass;
		Params.Getter = Getter;
		Params.SourceBlueprint = AnimBlueprint;
		Params.GetterContextString = Getter->GetMetaData(TEXT("GetterContext"));
		if (GetterRequiresParameter(Getter, TEXT("AssetPlayerIndex")))
		{
			for (UAnimGraphNode_AssetPlayerBase* AssetNode : GetBlueprintNodes<UAnimGraphNode_AssetPlayerBase>(AnimBlueprint))
			{
				// An asset player with no asset gets no entry, as there would be no asset name to
				// tell it apart by.
				if (AssetNode->GetAnimationAsset())
				{
					Params.SourceNode = AssetNode;
					AddEntry(Params);
				}
			}
		}
		else if (GetterRequiresParameter(Getter, TEXT("MachineIndex")))
		{
			// A getter that takes a machine index may also need a state or a transition.
			// StateIndex is tested first, so a getter with both parameters is listed by state.
			if (GetterRequiresParameter(Getter, TEXT("StateIndex")))
			{
				for (UAnimStateNode* StateNode : GetBlueprintNodes<UAnimStateNode>(AnimBlueprint))
				{
					Params.SourceNode = GetOwningMachine(StateNode) ? GetOwningMachine(StateNode) : Params.SourceNode.Get();
					Params.SourceStateNode = StateNode;
					AddEntry(Params);
				}
			}
			else if (GetterRequiresParameter(Getter, TEXT("TransitionIndex")))
			{
				for (UAnimStateTransitionNode* TransitionNode : GetBlueprintNodes<UAnimStateTransitionNode>(AnimBlueprint))
				{
					Params.SourceNode = GetOwningMachine(TransitionNode) ? GetOwningMachine(TransitionNode) : Params.SourceNode.Get();
					Params.SourceStateNode = TransitionNode;
					AddEntry(Params);
				}
			}
			else
			{
				for (UAnimGraphNode_StateMachine* MachineNode : GetBlueprintNodes<UAnimGraphNode_StateMachine>(AnimBlueprint))
				{
					Params.SourceNode = MachineNode;
					AddEntry(Params);
				}
			}
		}
		else
		{
			// A getter with none of these index parameters reads no particular node, so it gets
			// one entry without a source.
			AddEntry(Params);
		}
	}
}

void UK2Node_AnimGetter::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	const UFunction* Getter = GetTargetFunction();
	bool bSourceNodeRequired = false;
	for (const TCHAR* ParamName : {TEXT("AssetPlayerIndex"), TEXT("MachineIndex"), TEXT("TransitionIndex"), TEXT("StateIndex")})
	{
		// GetterRequiresParameter returns false for a null getter, so a node whose function cannot
		// be found raises no error here.
		bSourceNodeRequired |= GetterRequiresParameter(Getter, ParamName);
	}
	if (bSourceNodeRequired && !SourceNode)
	{
		// The compiler log replaces @@ with a link to the node passed after the text.
		MessageLog.Error(TEXT("@@ contains invalid data. Please delete and recreate the node."), this);
	}
}

// A getter pasted into a transition's graph is pointed at the state that transition leaves. For
// example, one made for Idle and pasted into the Walk to Run transition now reads Walk. A getter
// without a state, or in another graph, is left alone.
void UK2Node_AnimGetter::RestoreStateMachineState()
{
	if (!SourceStateNode)
	{
		return;
	}
	if (const UAnimationTransitionGraph* TransitionGraph = Cast<UAnimationTransitionGraph>(GetOuter()))
	{
		if (const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(TransitionGraph->GetOuter()))
		{
			SourceStateNode = Transition->GetPreviousState();
		}
	}
}

// Keeps the old SourceNode when there is no state, or when the state's machine cannot be found.
void UK2Node_AnimGetter::RestoreStateMachineNode()
{
	if (SourceStateNode)
	{
		if (UAnimGraphNode_StateMachine* MachineNode = GetOwningMachine(SourceStateNode))
		{
			SourceNode = MachineNode;
		}
	}
}

// The parameters come first in a function's property list, so the loop stops at the first property
// that is not one. The FString comparison ignores case.
bool UK2Node_AnimGetter::GetterRequiresParameter(const UFunction* Getter, FString ParamName)
{
	if (!Getter)
	{
		return false;
	}
	for (TFieldIterator<FProperty> It(Getter); It && It->HasAnyPropertyFlags(CPF_Parm); ++It)
	{
		if (It->GetName() == ParamName)
		{
			return true;
		}
	}
	return false;
}

// NewNode must be a UK2Node_AnimGetter. The title is copied from the menu entry, so the node keeps
// the name it was listed under.
void UK2Node_AnimGetter::PostSpawnNodeSetup(UEdGraphNode* NewNode, bool bIsTemplateNode, FNodeSpawnData SpawnData)
{
	UK2Node_AnimGetter* TypedNode = CastChecked<UK2Node_AnimGetter>(NewNode);
	TypedNode->SourceNode = SpawnData.SourceNode;
	TypedNode->SourceStateNode = SpawnData.SourceStateNode;
	TypedNode->GetterClass = SpawnData.AnimInstanceClass;
	TypedNode->SourceAnimBlueprint = SpawnData.SourceBlueprint;
	TypedNode->SetFromFunction(Cast<UFunction>(SpawnData.Getter.Get()));
	TypedNode->CachedTitle = SpawnData.CachedTitle;
	// Splits the context string at each bar and drops empty parts: "A||B" gives A and B.
	SpawnData.GetterContextString.ParseIntoArray(TypedNode->Contexts, TEXT("|"), true);
}

void UK2Node_AnimGetter::UpdateCachedTitle(FNodeSpawnData& SpawnData)
{
	SpawnData.CachedTitle = GenerateTitle(Cast<UFunction>(SpawnData.Getter.Get()), SpawnData.SourceStateNode, SpawnData.SourceNode);
}

void UK2Node_AnimGetter::UpdateCachedTitle()
{
	CachedTitle = GenerateTitle(GetTargetFunction(), SourceStateNode, SourceNode);
}

// Adds the source in brackets after the getter's display name: a getter named Current Time that
// reads the asset Walk is titled "Current Time (Walk)". A null getter gives an empty title, and a
// missing source gives the invalid node title.
FText UK2Node_AnimGetter::GenerateTitle(UFunction* Getter, UAnimStateNodeBase* SourceStateNode, UAnimGraphNode_Base* SourceNode)
{
	if (!Getter)
	{
		return FText::GetEmpty();
	}
	const FString Name = Getter->GetDisplayNameText().ToString();
	const auto WithSource = [&Name](const FText& Source)
	{
		return FText::FromString(FString::Printf(TEXT("%s (%s)"), *Name, *Source.ToString()));
	};
	const FText InvalidNodeTitle = FText::FromString(Name + TEXT(" (Invalid node)"));
	if (GetterRequiresParameter(Getter, TEXT("AssetPlayerIndex")))
	{
		if (!SourceNode)
		{
			return InvalidNodeTitle;
		}
		// A source node without an asset is not treated as invalid: control falls through to the
		// plain display name at the end.
		if (const UAnimationAsset* NodeAsset = SourceNode->GetAnimationAsset())
		{
			return WithSource(FText::FromString(NodeAsset->GetName()));
		}
	}
	else if (GetterRequiresParameter(Getter, TEXT("MachineIndex")))
	{
		if (GetterRequiresParameter(Getter, TEXT("StateIndex")) || GetterRequiresParameter(Getter, TEXT("TransitionIndex")))
		{
			// The engine reads the state without checking it is there; a getter that lost it is titled as an invalid one.
			return SourceStateNode ? WithSource(SourceStateNode->GetNodeTitle(ENodeTitleType::ListView)) : InvalidNodeTitle;
		}
		if (!SourceNode)
		{
			return InvalidNodeTitle;
		}
		// A getter that needs only the machine is named after the state machine node.
		return WithSource(SourceNode->GetNodeTitle(ENodeTitleType::ListView));
	}
	return Getter->GetDisplayNameText();
}
