/*
 * Nodes of a state machine graph: states, conduits, aliases, the transitions between them and the
 * entry point. States, conduits and transitions each own a bound graph that also carries their
 * name, while an alias stores its name itself. Transitions are nodes too, linked between the
 * output pin of one state and the input pin of the next, so the flow is read by following pins
 * through them. The base class handles creation, naming, pasting and removal of the bound graphs,
 * and subclasses supply the graph type and clear their own pointer.
 */
#include "AnimStateAliasNode.h"
#include "AnimStateConduitNode.h"
#include "AnimStateEntryNode.h"
#include "AnimStateNode.h"
#include "AnimStateNodeBase.h"
#include "AnimStateTransitionNode.h"
#include "Animation/AnimBlueprint.h"
#include "AnimationConduitGraphSchema.h"
#include "AnimationStateGraph.h"
#include "AnimationStateGraphSchema.h"
#include "AnimationStateMachineSchema.h"
#include "AnimationTransitionGraph.h"
#include "AnimationTransitionSchema.h"
#include "EdGraph/EdGraph.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Curves/CurveFloat.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

// The numbers given here are what reflection maps the names to, so they have to match the C++
// enumerators.
IMPLEMENT_INTRINSIC_ENUM(EAnimStateType, TEXT("/Script/AnimGraph"), "EAnimStateType", UEnum::ECppForm::Regular,
	{{TEXT("AST_SingleAnimation"), 0, TEXT("DisplayName=Single animation")}, {TEXT("AST_BlendGraph"), 1, TEXT("DisplayName=Blend graph")}})

IMPLEMENT_INTRINSIC_ENUM(ETransitionLogicType::Type, TEXT("/Script/AnimGraph"), "ETransitionLogicType", UEnum::ECppForm::Namespaced,
	{{TEXT("TLT_StandardBlend"), 0, TEXT("DisplayName=Standard Blend")}, {TEXT("TLT_Inertialization"), 1, TEXT("DisplayName=Inertialization")},
		{TEXT("TLT_Custom"), 2, TEXT("DisplayName=Custom")}})

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimStateNodeBase, UEdGraphNode, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimStateNode, UAnimStateNodeBase, {
	AddNativeProperty(Class, TEXT("BoundGraph"), &UAnimStateNode::BoundGraph);
	AddNativeProperty(Class, TEXT("StateType"), &UAnimStateNode::StateType);
	AddNativeProperty(Class, TEXT("StateEntered"), &UAnimStateNode::StateEntered, CPF_Edit);
	AddNativeProperty(Class, TEXT("StateLeft"), &UAnimStateNode::StateLeft, CPF_Edit);
	AddNativeProperty(Class, TEXT("StateFullyBlended"), &UAnimStateNode::StateFullyBlended, CPF_Edit);
	AddNativeProperty(Class, TEXT("bAlwaysResetOnEntry"), &UAnimStateNode::bAlwaysResetOnEntry, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimStateConduitNode, UAnimStateNodeBase, {
	AddNativeProperty(Class, TEXT("BoundGraph"), &UAnimStateConduitNode::BoundGraph);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimStateAliasNode, UAnimStateNodeBase, {
	AddNativeProperty(Class, TEXT("bGlobalAlias"), &UAnimStateAliasNode::bGlobalAlias, CPF_Edit);
	AddNativeProperty(Class, TEXT("AliasedStateNodes"), &UAnimStateAliasNode::AliasedStateNodes);
	AddNativeProperty(Class, TEXT("StateAliasName"), &UAnimStateAliasNode::StateAliasName);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimStateTransitionNode, UAnimStateNodeBase, {
	AddNativeProperty(Class, TEXT("BoundGraph"), &UAnimStateTransitionNode::BoundGraph);
	AddNativeProperty(Class, TEXT("CustomTransitionGraph"), &UAnimStateTransitionNode::CustomTransitionGraph);
	AddNativeProperty(Class, TEXT("PriorityOrder"), &UAnimStateTransitionNode::PriorityOrder, CPF_Edit);
	AddNativeProperty(Class, TEXT("CrossfadeDuration"), &UAnimStateTransitionNode::CrossfadeDuration, CPF_Edit);
	AddNativeProperty(Class, TEXT("BlendMode"), &UAnimStateTransitionNode::BlendMode, CPF_Edit);
	AddNativeProperty(Class, TEXT("CustomBlendCurve"), &UAnimStateTransitionNode::CustomBlendCurve, CPF_Edit);
	AddNativeProperty(Class, TEXT("BlendProfileWrapper"), &UAnimStateTransitionNode::BlendProfileWrapper, CPF_Edit)->SetMetaData(TEXT("UseAsBlendProfile"), TEXT("true"));
	AddNativeProperty(Class, TEXT("bAutomaticRuleBasedOnSequencePlayerInState"), &UAnimStateTransitionNode::bAutomaticRuleBasedOnSequencePlayerInState, CPF_Edit);
	AddNativeProperty(Class, TEXT("AutomaticRuleTriggerTime"), &UAnimStateTransitionNode::AutomaticRuleTriggerTime, CPF_Edit);
	AddNativeProperty(Class, TEXT("SyncGroupNameToRequireValidMarkersRule"), &UAnimStateTransitionNode::SyncGroupNameToRequireValidMarkersRule, CPF_Edit);
	AddNativeProperty(Class, TEXT("LogicType"), &UAnimStateTransitionNode::LogicType, CPF_Edit | CPF_BlueprintVisible);
	AddNativeProperty(Class, TEXT("TransitionStart"), &UAnimStateTransitionNode::TransitionStart, CPF_Edit);
	AddNativeProperty(Class, TEXT("TransitionEnd"), &UAnimStateTransitionNode::TransitionEnd, CPF_Edit);
	AddNativeProperty(Class, TEXT("TransitionInterrupt"), &UAnimStateTransitionNode::TransitionInterrupt, CPF_Edit);
	AddNativeProperty(Class, TEXT("Bidirectional"), &UAnimStateTransitionNode::Bidirectional, CPF_Edit);
	AddNativeProperty(Class, TEXT("bDisabled"), &UAnimStateTransitionNode::bDisabled, CPF_Edit);
	AddNativeProperty(Class, TEXT("bSharedRules"), &UAnimStateTransitionNode::bSharedRules);
	AddNativeProperty(Class, TEXT("bSharedCrossfade"), &UAnimStateTransitionNode::bSharedCrossfade);
	AddNativeProperty(Class, TEXT("SharedRulesName"), &UAnimStateTransitionNode::SharedRulesName);
	AddNativeProperty(Class, TEXT("SharedRulesGuid"), &UAnimStateTransitionNode::SharedRulesGuid);
	AddNativeProperty(Class, TEXT("SharedColor"), &UAnimStateTransitionNode::SharedColor);
	AddNativeProperty(Class, TEXT("SharedCrossfadeName"), &UAnimStateTransitionNode::SharedCrossfadeName);
	AddNativeProperty(Class, TEXT("SharedCrossfadeGuid"), &UAnimStateTransitionNode::SharedCrossfadeGuid);
	AddNativeProperty(Class, TEXT("SharedCrossfadeIdx"), &UAnimStateTransitionNode::SharedCrossfadeIdx);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimStateEntryNode, UEdGraphNode, {})

// Base.

UAnimStateNodeBase::UAnimStateNodeBase()
{
	// Applies to transitions as well, since they share this base class.
	bCanRenameNode = true;
}

void UAnimStateNodeBase::GetTransitionList(TArray<UAnimStateTransitionNode*>& OutTransitions, bool bWantSortedList) const
{
	if (const UEdGraphPin* Out = GetOutputPin())
	{
		// The output pin links to transition nodes, not directly to the next states, so this
		// yields the outgoing transitions alone. They are appended: what the caller's array
		// already holds stays, and takes part in the sort below.
		for (const UEdGraphPin* Linked : Out->LinkedTo)
		{
			if (UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Linked->GetOwningNode()))
			{
				OutTransitions.Add(Transition);
			}
		}
	}
	if (bWantSortedList)
	{
		// Lower numbers come first, and the stable sort keeps link order among equals: priorities
		// 2, 1, 1 become 1, 1, 2 with the two ones in their original order.
		OutTransitions.StableSort([](const UAnimStateTransitionNode& A, const UAnimStateTransitionNode& B) { return A.PriorityOrder < B.PriorityOrder; });
	}
}

UAnimBlueprint* UAnimStateNodeBase::GetAnimBlueprint() const
{
	return Cast<UAnimBlueprint>(FBlueprintEditorUtils::FindBlueprintForNode(this));
}

void UAnimStateNodeBase::OnRenameNode(const FString& NewName)
{
	// The bound graph's name serves as the node's name. Aliases override this, as they keep theirs
	// in a string.
	FBlueprintEditorUtils::RenameGraph(GetBoundGraph(), NewName);
}

bool UAnimStateNodeBase::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const
{
	return DesiredSchema && DesiredSchema->IsA<UAnimationStateMachineSchema>();
}

void UAnimStateNodeBase::PostPasteNode()
{
	UEdGraphNode::PostPasteNode();
	UEdGraph* ParentGraph = GetGraph();
	// A graph that is not inside this node still belongs to the node it was copied from.
	if (GetBoundGraph() && !GetBoundGraph()->IsIn(this) && ParentGraph)
	{
		// The text named another node's graph (its paths name the original): the copy starts a graph of its own
		// rather than take one that is not its own.
		ForgetBoundGraph();
		// Must follow ForgetBoundGraph, because placement checks that no graph is bound. The call
		// is virtual, so each subclass makes its own kind of graph.
		PostPlacedNewNode();
	}
	// Read again, since the step above may have replaced the graph. A node without one has nothing
	// more to do here.
	UEdGraph* BoundGraph = GetBoundGraph();
	if (!BoundGraph || !ParentGraph)
	{
		return;
	}
	RenewPastedGraphGuids(*BoundGraph);
	// A pasted state takes a name no other state of the machine has; a transition one no other transition's rule has.
	const FString Name = IsA<UAnimStateTransitionNode>() ? MakeUniqueTransitionName(BoundGraph->GetName()) : MakeUniqueStateName(BoundGraph->GetName());
	// The searches skip this node, so a name that is already free comes back unchanged and no
	// rename is needed.
	if (Name != BoundGraph->GetName())
	{
		BoundGraph->Rename(*Name, this, REN_DontCreateRedirectors);
	}
	// The parent lists each bound graph among its subgraphs; the test avoids a second entry when
	// placement has already added it.
	if (!ParentGraph->SubGraphs.Contains(BoundGraph))
	{
		ParentGraph->Modify();
		ParentGraph->SubGraphs.Add(BoundGraph);
	}
	// Loops over a copy, since nodes may remove themselves from the graph during their own paste
	// handling. A graph nested deeper, such as a state machine inside a state, is handled by the
	// same calls in turn.
	for (UEdGraphNode* Node : TArray<TObjectPtr<UEdGraphNode>>(BoundGraph->Nodes))
	{
		Node->PostPasteNode();
		// A transition without its states takes itself out.
		if (BoundGraph->Nodes.Contains(Node))
		{
			Node->ReconstructNode();
		}
	}
}

void UAnimStateNodeBase::RenewPastedGraphGuids(UEdGraph& Graph)
{
	// A copy that kept these GUIDs would be indistinguishable by GUID from its original, for the
	// graph as for its nodes.
	Graph.GraphGuid = FGuid::NewGuid();
	for (UEdGraphNode* Node : Graph.Nodes)
	{
		if (Node)
		{
			Node->CreateNewGuid();
		}
	}
}

FString UAnimStateNodeBase::MakeUniqueStateName(const FString& DesiredName) const
{
	TSet<FString> Taken;
	if (const UEdGraph* Graph = GetGraph())
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const UAnimStateNodeBase* State = Cast<UAnimStateNodeBase>(Node);
			// States, conduits and aliases share one set of names. Transitions are left out, so a
			// state may have the same name as a transition's rule.
			if (State && State != this && !State->IsA<UAnimStateTransitionNode>())
			{
				Taken.Add(State->GetStateName().ToLower());
			}
		}
	}
	FString Name = DesiredName;
	// Compared without regard to case and numbered from 1: with "State" and "state_1" taken,
	// "State" becomes "State_2".
	for (int32 Index = 1; Taken.Contains(Name.ToLower()); ++Index)
	{
		Name = FString::Printf(TEXT("%s_%d"), *DesiredName, Index);
	}
	return Name;
}

FString UAnimStateNodeBase::MakeUniqueTransitionName(const FString& DesiredName) const
{
	TSet<FString> Taken;
	if (const UEdGraph* Graph = GetGraph())
	{
		for (const UEdGraphNode* Node : Graph->Nodes)
		{
			const UAnimStateTransitionNode* Transition = Cast<UAnimStateTransitionNode>(Node);
			// The counterpart of the state search: here just the other transitions of the same
			// graph count.
			if (Transition && Transition != this)
			{
				Taken.Add(Transition->GetStateName().ToLower());
			}
		}
	}
	FString Name = DesiredName;
	for (int32 Index = 1; Taken.Contains(Name.ToLower()); ++Index)
	{
		Name = FString::Printf(TEXT("%s_%d"), *DesiredName, Index);
	}
	return Name;
}

UEdGraph* UAnimStateNodeBase::CreateBoundGraph(UClass* GraphClass, UClass* SchemaClass, const FString& DesiredName, bool bUniqueInMachine)
{
	// Created under this node, which is what the ownership test after a paste relies on.
	UEdGraph* Graph = FBlueprintEditorUtils::CreateNewGraph(this, NAME_None, GraphClass, SchemaClass);
	// Transitions pass false and may all be called "Transition" when placed. That causes no clash,
	// since each rule graph lies inside its own node.
	const FString Name = bUniqueInMachine ? MakeUniqueStateName(DesiredName) : DesiredName;
	Graph->Rename(*Name, this, REN_DontCreateRedirectors);
	if (const UEdGraphSchema* Schema = Graph->GetSchema())
	{
		// The schema fills the graph with its starting nodes, so a new state or rule does not
		// begin empty. This happens after the rename, when the graph has its final name.
		Schema->CreateDefaultNodesForGraph(*Graph);
	}
	// Modify comes before the change so that undo can restore the parent's list.
	if (UEdGraph* ParentGraph = GetGraph(); ParentGraph && !ParentGraph->SubGraphs.Contains(Graph))
	{
		ParentGraph->Modify();
		ParentGraph->SubGraphs.Add(Graph);
	}
	return Graph;
}

void UAnimStateNodeBase::RemoveBoundGraph(UEdGraph* Graph)
{
	// Null is accepted, so callers can pass a graph that was never made, such as a transition's
	// custom graph.
	if (Graph)
	{
		FBlueprintEditorUtils::RemoveGraph(FBlueprintEditorUtils::FindBlueprintForNode(this), Graph, EGraphRemoveFlags::Recompile);
	}
}

namespace
{
	void AllocateStatePins(UEdGraphNode& Node)
	{
		// Shared by states, conduits and aliases. Transition nodes connect to these two pins, one
		// on each side.
		Node.CreatePin(EGPD_Input, UAnimationStateMachineSchema::PC_Exec, TEXT("In"));
		Node.CreatePin(EGPD_Output, UAnimationStateMachineSchema::PC_Exec, TEXT("Out"));
	}
}

// States.

FString UAnimStateNode::GetStateName() const
{
	// The placeholder also takes part in the search for taken names when a state has no graph.
	return BoundGraph ? BoundGraph->GetName() : TEXT("(null)");
}

void UAnimStateNode::AllocateDefaultPins()
{
	AllocateStatePins(*this);
}

void UAnimStateNode::PostPlacedNewNode()
{
	check(!BoundGraph);
	// Gives the first state "State", the next "State_1" and so on within the machine.
	BoundGraph = CreateBoundGraph(UAnimationStateGraph::StaticClass(), UAnimationStateGraphSchema::StaticClass(), TEXT("State"), true);
}

void UAnimStateNode::ForgetBoundGraph()
{
	BoundGraph = nullptr;
}

void UAnimStateNode::DestroyNode()
{
	// The pointer is cleared first and the graph removed last, once the node itself is gone, so
	// the node does not refer to a graph under removal.
	UEdGraph* GraphToRemove = BoundGraph;
	BoundGraph = nullptr;
	UAnimStateNodeBase::DestroyNode();
	RemoveBoundGraph(GraphToRemove);
}

// Conduits.

FString UAnimStateConduitNode::GetStateName() const
{
	return BoundGraph ? BoundGraph->GetName() : TEXT("(null)");
}

void UAnimStateConduitNode::AllocateDefaultPins()
{
	AllocateStatePins(*this);
}

void UAnimStateConduitNode::PostPlacedNewNode()
{
	check(!BoundGraph);
	// A conduit decides by a rule, so it has the graph class of a transition but a schema of its
	// own. Its name is made unique among the states, unlike a transition's.
	BoundGraph = CreateBoundGraph(UAnimationTransitionGraph::StaticClass(), UAnimationConduitGraphSchema::StaticClass(), TEXT("Conduit"), true);
}

void UAnimStateConduitNode::ForgetBoundGraph()
{
	BoundGraph = nullptr;
}

void UAnimStateConduitNode::DestroyNode()
{
	UEdGraph* GraphToRemove = BoundGraph;
	// Same order as for a state: clear the pointer, destroy the node, then remove the graph.
	BoundGraph = nullptr;
	UAnimStateNodeBase::DestroyNode();
	RemoveBoundGraph(GraphToRemove);
}

// Aliases.

const TSet<TWeakObjectPtr<UAnimStateNodeBase>>& UAnimStateAliasNode::GetAliasedStates() const
{
	return AliasedStateNodes;
}

TSet<TWeakObjectPtr<UAnimStateNodeBase>>& UAnimStateAliasNode::GetAliasedStates()
{
	return AliasedStateNodes;
}

UAnimStateNodeBase* UAnimStateAliasNode::GetAliasedState() const
{
	// There is a single aliased state only when the set holds exactly one. A global alias returns
	// null whatever its set contains.
	if (bGlobalAlias || AliasedStateNodes.Num() != 1)
	{
		return nullptr;
	}
	for (const TWeakObjectPtr<UAnimStateNodeBase>& State : AliasedStateNodes)
	{
		// Returns on the first pass, as the set has one element. The pointer is weak, so the
		// result is null if that state no longer exists.
		return State.Get();
	}
	return nullptr;
}

void UAnimStateAliasNode::OnRenameNode(const FString& NewName)
{
	// Recorded before the change, so that undo brings the old name back.
	Modify();
	StateAliasName = NewName;
}

void UAnimStateAliasNode::AllocateDefaultPins()
{
	AllocateStatePins(*this);
}

void UAnimStateAliasNode::PostPlacedNewNode()
{
	// No graph is created: the name is stored in the alias, yet it is still kept apart from the
	// names of the other states.
	StateAliasName = MakeUniqueStateName(TEXT("Alias"));
}

void UAnimStateAliasNode::PostPasteNode()
{
	UAnimStateNodeBase::PostPasteNode();
	// The base class makes names unique just for nodes with a bound graph, so an alias has to do
	// it for its stored name. An empty name starts again from "Alias".
	StateAliasName = MakeUniqueStateName(StateAliasName.IsEmpty() ? FString(TEXT("Alias")) : StateAliasName);
}

// Transitions.

UAnimStateNodeBase* UAnimStateTransitionNode::GetPreviousState() const
{
	// Relies on pin 0 being the input, as AllocateDefaultPins creates it. Null means the
	// transition has no pins yet, has no link on that side, or is linked to something other than a
	// state.
	if (Pins.Num() > 0 && !Pins[0]->LinkedTo.IsEmpty())
	{
		return Cast<UAnimStateNodeBase>(Pins[0]->LinkedTo[0]->GetOwningNode());
	}
	return nullptr;
}

UAnimStateNodeBase* UAnimStateTransitionNode::GetNextState() const
{
	// Pin 1 is the output and its first link leads to the target state; null has the same meanings
	// as in GetPreviousState.
	if (Pins.Num() > 1 && !Pins[1]->LinkedTo.IsEmpty())
	{
		return Cast<UAnimStateNodeBase>(Pins[1]->LinkedTo[0]->GetOwningNode());
	}
	return nullptr;
}

void UAnimStateTransitionNode::CreateConnections(UAnimStateNodeBase* PreviousState, UAnimStateNodeBase* NextState)
{
	// The pins must already be allocated, and both states given, before a transition can be
	// connected.
	check(Pins.Num() >= 2 && PreviousState && NextState);
	// Old links are broken first, so that each side ends up with a single state and the getters,
	// which read the first link, return the new one.
	Pins[0]->BreakAllPinLinks();
	Pins[0]->MakeLinkTo(PreviousState->GetOutputPin());
	Pins[1]->BreakAllPinLinks();
	Pins[1]->MakeLinkTo(NextState->GetInputPin());
}

FString UAnimStateTransitionNode::GetStateName() const
{
	return BoundGraph ? BoundGraph->GetName() : TEXT("(null)");
}

FText UAnimStateTransitionNode::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	const UAnimStateNodeBase* Previous = GetPreviousState();
	const UAnimStateNodeBase* Next = GetNextState();
	// Needs both ends: between states "Idle" and "Run" the title is "Idle to Run", and with either
	// one missing it is the plain word.
	if (Previous && Next)
	{
		return FText::FromString(Previous->GetStateName() + TEXT(" to ") + Next->GetStateName());
	}
	return FText::FromString(TEXT("Transition"));
}

void UAnimStateTransitionNode::AllocateDefaultPins()
{
	// The order of creation matters, because the code above addresses the pins by index: 0 leads
	// back to the previous state, 1 on to the next.
	UEdGraphPin* In = CreatePin(EGPD_Input, UAnimationStateMachineSchema::PC_Exec, TEXT("In"));
	// Hidden pins still hold links; hiding affects just their display.
	In->bHidden = true;
	UEdGraphPin* Out = CreatePin(EGPD_Output, UAnimationStateMachineSchema::PC_Exec, TEXT("Out"));
	Out->bHidden = true;
}

void UAnimStateTransitionNode::PostPlacedNewNode()
{
	check(!BoundGraph);
	// The name need not be unique at this point; pasting is where a rule's name is set apart from
	// the others.
	BoundGraph = CreateBoundGraph(UAnimationTransitionGraph::StaticClass(), UAnimationTransitionSchema::StaticClass(), TEXT("Transition"), false);
}

void UAnimStateTransitionNode::ForgetBoundGraph()
{
	BoundGraph = nullptr;
}

void UAnimStateTransitionNode::PostPasteNode()
{
	// Deals with the rule graph. The custom blend graph is a second graph the base class knows
	// nothing of, so it is handled below.
	UAnimStateNodeBase::PostPasteNode();
	if (CustomTransitionGraph && !CustomTransitionGraph->IsIn(this))
	{
		// Another transition's custom graph is let go, not shared. A new one is made only if the
		// logic type calls for it; otherwise the transition goes on without one.
		CustomTransitionGraph = nullptr;
		if (LogicType == ETransitionLogicType::TLT_Custom)
		{
			CreateCustomTransitionGraph();
		}
	}
	// Covers both a graph that was pasted along with the node and one just created.
	if (CustomTransitionGraph)
	{
		RenewPastedGraphGuids(*CustomTransitionGraph);
	}
	// A transition describes the link between two states: pasted without either of them, it goes, as in the editor.
	if (Pins.ContainsByPredicate([](const UEdGraphPin* Pin) { return Pin->LinkedTo.IsEmpty(); }))
	{
		// Comes last, after the graphs have been sorted out, because destroying the node removes
		// both of them. The pasting code therefore checks that a node is still in its graph before
		// reconstructing it.
		DestroyNode();
	}
}

void UAnimStateTransitionNode::DestroyNode()
{
	// Both graphs are remembered and both pointers cleared before the node is destroyed; the
	// custom graph is often null, which RemoveBoundGraph accepts.
	UEdGraph* RuleGraph = BoundGraph;
	UEdGraph* CustomGraph = CustomTransitionGraph;
	BoundGraph = nullptr;
	CustomTransitionGraph = nullptr;
	UAnimStateNodeBase::DestroyNode();
	RemoveBoundGraph(RuleGraph);
	RemoveBoundGraph(CustomGraph);
}

// Entry.

bool UAnimStateEntryNode::CanCreateUnderSpecifiedSchema(const UEdGraphSchema* DesiredSchema) const
{
	return DesiredSchema && DesiredSchema->IsA<UAnimationStateMachineSchema>();
}

void UAnimStateEntryNode::AllocateDefaultPins()
{
	// The sole pin is an output, so nothing can lead back into the entry.
	CreatePin(EGPD_Output, UAnimationStateMachineSchema::PC_Exec, TEXT("Entry"));
}

UEdGraphNode* UAnimStateEntryNode::GetOutputNode() const
{
	// Null means the entry is not wired. With several links, the first one decides where the
	// machine starts.
	if (!Pins.IsEmpty() && Pins[0] && !Pins[0]->LinkedTo.IsEmpty())
	{
		return Pins[0]->LinkedTo[0]->GetOwningNode();
	}
	return nullptr;
}
