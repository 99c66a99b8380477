/*
 * Manages the nodes of an editor graph and tells listeners about changes. Adding, removing and
 * editing a node each build an FEdGraphEditAction and end in the same broadcast, after the node
 * list has been updated. Loading finishes by connecting the pin links that were read as text.
 */
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphSchema.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraph, UObject, {
	AddNativeProperty(Class, TEXT("Schema"), &UEdGraph::Schema);
	AddNativeProperty(Class, TEXT("Nodes"), &UEdGraph::Nodes);
	UE::CoreUObject::AddNativeBitfieldProperty<UEdGraph>(Class, TEXT("bEditable"), ORLIX_NATIVE_BITFIELD_SETTER(UEdGraph, bEditable));
	UE::CoreUObject::AddNativeBitfieldProperty<UEdGraph>(Class, TEXT("bAllowDeletion"), ORLIX_NATIVE_BITFIELD_SETTER(UEdGraph, bAllowDeletion));
	UE::CoreUObject::AddNativeBitfieldProperty<UEdGraph>(Class, TEXT("bAllowRenaming"), ORLIX_NATIVE_BITFIELD_SETTER(UEdGraph, bAllowRenaming));
	AddNativeProperty(Class, TEXT("SubGraphs"), &UEdGraph::SubGraphs);
	AddNativeProperty(Class, TEXT("GraphGuid"), &UEdGraph::GraphGuid);
})

const UEdGraphSchema* UEdGraph::GetSchema() const
{
	UClass* SchemaClass = Schema.Get();
	// The schema is used through its class default object, so it must hold no state for a
	// particular graph. A graph without a schema class yields null.
	return SchemaClass ? static_cast<const UEdGraphSchema*>(SchemaClass->GetDefaultObject()) : nullptr;
}

void UEdGraph::AddNode(UEdGraphNode* NodeToAdd, bool bUserAction, bool bSelectNewNode)
{
	// The node must already have been created inside this graph. CreateNode meets this by passing
	// the graph as the outer.
	check(NodeToAdd && NodeToAdd->GetOuter() == this);
	Nodes.Add(NodeToAdd);
	FEdGraphEditAction Action;
	// One action can carry both flags, so listeners must test bits rather than compare for
	// equality.
	Action.Action = GRAPHACTION_AddNode | (bSelectNewNode ? GRAPHACTION_SelectNode : 0);
	Action.Graph = this;
	Action.Nodes.Add(NodeToAdd);
	Action.bUserInvoked = bUserAction;
	NotifyGraphChanged(Action);
}

UEdGraphNode* UEdGraph::CreateNode(TSubclassOf<UEdGraphNode> NodeClass, bool bFromUI, bool bSelectNewNode)
{
	UEdGraphNode* NewNode = NewObject<UEdGraphNode>(this, NodeClass.Get(), NAME_None, RF_Transactional);
	if (HasAnyFlags(RF_Transient))
	{
		// Set before AddNode broadcasts, so listeners already see the final flags.
		NewNode->SetFlags(RF_Transient);
	}
	AddNode(NewNode, bFromUI, bSelectNewNode);
	return NewNode;
}

bool UEdGraph::RemoveNode(UEdGraphNode* NodeToRemove, bool bBreakAllLinks, bool bAlwaysMarkDirty)
{
	// Has to come before the list changes, so that undo records the graph with the node still in
	// it.
	Modify(bAlwaysMarkDirty);
	const int32 Removed = Nodes.Remove(NodeToRemove);
	if (NodeToRemove && bBreakAllLinks)
	{
		NodeToRemove->BreakAllNodeLinks(bAlwaysMarkDirty);
	}
	FEdGraphEditAction Action;
	Action.Action = GRAPHACTION_RemoveNode;
	Action.Graph = this;
	Action.Nodes.Add(NodeToRemove);
	NotifyGraphChanged(Action);
	// Tells whether the node was listed here; the broadcast above is sent either way.
	return Removed > 0;
}

void UEdGraph::NotifyGraphChanged()
{
	FEdGraphEditAction Action;
	Action.Graph = this;
	NotifyGraphChanged(Action);
}

void UEdGraph::NotifyGraphChanged(const FEdGraphEditAction& Action)
{
	OnGraphChanged.Broadcast(Action);
}

void UEdGraph::NotifyNodeChanged(const UEdGraphNode* Node)
{
	FEdGraphEditAction Action;
	Action.Graph = this;
	Action.Action = GRAPHACTION_EditNode;
	Action.Nodes.Add(Node);
	NotifyGraphChanged(Action);
}

void UEdGraph::PostLoad()
{
	UObject::PostLoad();
	// Every node of the package has its pins by now: links read from the text can find their pins. Only this
	// graph's: a paste that loaded this package may still be reading pins its links name.
	UEdGraphPin::ResolvePinReferencesOfGraph(this);
}
