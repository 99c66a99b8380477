/*
 * Keeps the tree of component nodes that a Blueprint class adds, and finds the component template
 * behind each node. The tree lives in RootNodes and each node's ChildNodes, while AllNodes lists
 * the same nodes flat for searching. NodeIndex caches AllNodes by name and by pointer; it is built
 * on first use and must be forgotten whenever nodes are removed, renamed or loaded. CreateNode
 * only makes a node and its template, and AddNode or AddChildNode then puts it in the tree.
 */
#include "Engine/SimpleConstructionScript.h"
#include "Components/ActorComponent.h"
#include "Engine/Blueprint.h"
#include "Engine/InheritableComponentHandler.h"
#include "Engine/SCS_Node.h"
#include "Serialization/Archive.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(USimpleConstructionScript, UObject, {
	AddNativeProperty(Class, TEXT("RootNodes"), &USimpleConstructionScript::RootNodes);
	AddNativeProperty(Class, TEXT("AllNodes"), &USimpleConstructionScript::AllNodes);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(USCS_Node, UObject, {
	AddNativeProperty(Class, TEXT("ComponentClass"), &USCS_Node::ComponentClass);
	AddNativeProperty(Class, TEXT("ComponentTemplate"), &USCS_Node::ComponentTemplate);
	AddNativeProperty(Class, TEXT("InternalVariableName"), &USCS_Node::InternalVariableName);
	AddNativeProperty(Class, TEXT("VariableGuid"), &USCS_Node::VariableGuid);
	AddNativeProperty(Class, TEXT("ChildNodes"), &USCS_Node::ChildNodes);
	AddNativeProperty(Class, TEXT("ParentComponentOrVariableName"), &USCS_Node::ParentComponentOrVariableName);
	AddNativeProperty(Class, TEXT("bIsParentComponentNative"), &USCS_Node::bIsParentComponentNative);
})

namespace
{
	// The engine hands its node arrays out as arrays of raw pointers, which a reflected pointer is laid out as.
	const TArray<USCS_Node*>& ToRaw(const TArray<TObjectPtr<USCS_Node>>& Nodes)
	{
		// The cast below reads the same memory as another type, so the build must stop if the two
		// pointer types ever differ in size or alignment.
		static_assert(sizeof(TObjectPtr<USCS_Node>) == sizeof(USCS_Node*) && alignof(TObjectPtr<USCS_Node>) == alignof(USCS_Node*));
		return reinterpret_cast<const TArray<USCS_Node*>&>(Nodes);
	}

	// Lists a node before its children, depth first: A with children B and D, where B has child C,
	// gives A, B, C, D. Node must not be null, and the tree must have no cycles.
	void CollectWithChildren(USCS_Node* Node, TArray<USCS_Node*>& Out)
	{
		Out.Add(Node);
		for (USCS_Node* Child : Node->ChildNodes)
		{
			CollectWithChildren(Child, Out);
		}
	}
}

void USimpleConstructionScript::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	if (Ar.IsLoading())
	{
		// Loading, which includes undo and redo, can replace AllNodes, and the index would still
		// hold the old nodes.
		ForgetNodeIndex();
	}
}

void USimpleConstructionScript::PostLoad()
{
	Super::PostLoad();
	ForgetNodeIndex();
}

const USimpleConstructionScript::FNodeIndex& USimpleConstructionScript::GetNodeIndex() const
{
	if (!NodeIndex.IsSet())
	{
		// The reference handed out is good only until the next ForgetNodeIndex, so callers should
		// not hold on to it.
		FNodeIndex& Index = NodeIndex.Emplace();
		Index.ByName.Reserve(AllNodes.Num());
		Index.Nodes.Reserve(AllNodes.Num());
		for (USCS_Node* Node : AllNodes)
		{
			if (Node)
			{
				// When two nodes share a name the first in AllNodes wins, as it would in a scan
				// from the front.
				Index.ByName.FindOrAdd(Node->GetVariableName(), Node);
				Index.Nodes.Add(Node);
			}
		}
	}
	return *NodeIndex;
}

void USimpleConstructionScript::AddToAllNodes(USCS_Node* Node)
{
	// This call also builds the index if needed, which is why NodeIndex can be used directly
	// below. Both maps are then updated in place, so adding many nodes does not rebuild them each
	// time.
	if (!GetNodeIndex().Nodes.Contains(Node))
	{
		AllNodes.Add(Node);
		NodeIndex->ByName.FindOrAdd(Node->GetVariableName(), Node);
		NodeIndex->Nodes.Add(Node);
	}
}

UClass* USimpleConstructionScript::GetOwnerClass() const
{
	return Cast<UClass>(GetOuter());
}

UBlueprint* USimpleConstructionScript::GetBlueprint() const
{
	return UBlueprint::GetBlueprintFromClass(GetOwnerClass());
}

USCS_Node* USimpleConstructionScript::CreateNode(UClass* NewComponentClass, FName NewComponentVariableName)
{
	check(NewComponentClass && NewComponentClass->IsChildOf(UActorComponent::StaticClass()));
	// Templates live in the owning class; a script whose outer is not a class holds them itself.
	UObject* TemplateOuter = GetOwnerClass() ? static_cast<UObject*>(GetOwnerClass()) : static_cast<UObject*>(this);
	// A name is taken by a node, or by the template a removed or unattached node left behind.
	auto IsNameTaken = [this, TemplateOuter](FName Name) {
		// For the name Mesh this looks for Mesh_GEN_VARIABLE. A template already marked as garbage
		// does not block the name.
		const UObject* Template = StaticFindObjectFast(UObject::StaticClass(), TemplateOuter, FName(*(Name.ToString() + TEXT("_GEN_VARIABLE"))));
		return FindSCSNode(Name) || (Template && !Template->HasAnyFlags(RF_MirroredGarbage));
	};
	FName VariableName = NewComponentVariableName;
	if (VariableName.IsNone() || IsNameTaken(VariableName))
	{
		// With no name given, StaticMeshComponent becomes StaticMesh, and StaticMesh0, StaticMesh1
		// and so on are tried. A taken name Arm becomes Arm0 first.
		const FString Base = NewComponentVariableName.IsNone() ? NewComponentClass->GetName().Replace(TEXT("Component"), TEXT("")) : NewComponentVariableName.ToString();
		for (int32 Suffix = 0;; ++Suffix)
		{
			VariableName = FName(*FString::Printf(TEXT("%s%d"), *Base, Suffix));
			if (!IsNameTaken(VariableName))
			{
				break;
			}
		}
	}
	USCS_Node* Node = NewObject<USCS_Node>(this, USCS_Node::StaticClass(), MakeUniqueObjectName(this, USCS_Node::StaticClass(), FName(TEXT("SCS_Node"))),
		RF_Transactional);
	Node->ComponentClass = NewComponentClass;
	// There is no template to rename yet; it is created below under the final name.
	Node->SetVariableName(VariableName, false);
	Node->VariableGuid = FGuid::NewGuid();
	Node->ComponentTemplate = NewObject<UActorComponent>(TemplateOuter, NewComponentClass,
		FName(*(VariableName.ToString() + TEXT("_GEN_VARIABLE"))), RF_ArchetypeObject | RF_Public | RF_Transactional);
	return Node;
}

void USimpleConstructionScript::AddNode(USCS_Node* Node)
{
	if (!Node || RootNodes.Contains(Node))
	{
		return;
	}
	// Modify comes before the change, so that undo records the old arrays.
	Modify();
	RootNodes.Add(Node);
	TArray<USCS_Node*> Added;
	CollectWithChildren(Node, Added);
	// A node may arrive with children already attached, and these must be in the flat list too.
	// Nodes already listed are skipped.
	for (USCS_Node* Each : Added)
	{
		AddToAllNodes(Each);
	}
}

void USimpleConstructionScript::RemoveNode(USCS_Node* Node, bool bValidateSceneRootNodes)
{
	if (!Node)
	{
		return;
	}
	Modify();
	// The parent is searched for while AllNodes is still complete, since FindParentNode scans that
	// list.
	if (USCS_Node* Parent = FindParentNode(Node))
	{
		Parent->Modify();
		Parent->ChildNodes.Remove(Node);
	}
	RootNodes.Remove(Node);
	TArray<USCS_Node*> Removed;
	// Node keeps its own ChildNodes, so the whole branch leaves the flat list but stays joined
	// together.
	CollectWithChildren(Node, Removed);
	for (USCS_Node* Each : Removed)
	{
		AllNodes.Remove(Each);
	}
	ForgetNodeIndex();
}

void USimpleConstructionScript::RemoveNodeAndPromoteChildren(USCS_Node* Node)
{
	if (!Node)
	{
		return;
	}
	Modify();
	Node->Modify();
	// This must be a copy, because the next line empties the node's own array.
	const TArray<TObjectPtr<USCS_Node>> Children = Node->ChildNodes;
	Node->ChildNodes.Reset();
	if (USCS_Node* Parent = FindParentNode(Node))
	{
		Parent->Modify();
		const int32 Index = Parent->ChildNodes.Find(Node);
		Parent->ChildNodes.RemoveAt(Index);
		for (int32 ChildIndex = 0; ChildIndex < Children.Num(); ++ChildIndex)
		{
			// The children take the node's place in order. If the parent holds A, N, D and N has
			// children B, C, then N's index is 1 and the result is A, B, C, D.
			Parent->ChildNodes.Insert(Children[ChildIndex], Index + ChildIndex);
		}
	}
	else
	{
		// A node without a parent is expected to be in RootNodes, and its children become roots at
		// the same position.
		const int32 Index = RootNodes.Find(Node);
		RootNodes.RemoveAt(Index);
		for (int32 ChildIndex = 0; ChildIndex < Children.Num(); ++ChildIndex)
		{
			RootNodes.Insert(Children[ChildIndex], Index + ChildIndex);
		}
	}
	AllNodes.Remove(Node);
	ForgetNodeIndex();
}

const TArray<USCS_Node*>& USimpleConstructionScript::GetAllNodes() const
{
	// A script saved without its flat list gets it from its tree on first use, as the engine's does.
	if (AllNodes.IsEmpty() && !RootNodes.IsEmpty())
	{
		TArray<USCS_Node*> Nodes;
		for (USCS_Node* Root : RootNodes)
		{
			CollectWithChildren(Root, Nodes);
		}
		for (USCS_Node* Node : Nodes)
		{
			const_cast<USimpleConstructionScript*>(this)->AllNodes.Add(Node);
		}
		// An index built while the flat list was still empty would know none of these nodes.
		ForgetNodeIndex();
	}
	return ToRaw(AllNodes);
}

USCS_Node* USimpleConstructionScript::FindParentNode(USCS_Node* InNode) const
{
	// Nodes hold no pointer to their parent, so each node's children are searched. A root gives
	// null.
	for (USCS_Node* Node : GetAllNodes())
	{
		if (Node->ChildNodes.Contains(InNode))
		{
			return Node;
		}
	}
	return nullptr;
}

USCS_Node* USimpleConstructionScript::FindSCSNode(FName InName) const
{
	USCS_Node* const* Found = GetNodeIndex().ByName.Find(InName);
	return Found ? *Found : nullptr;
}

void USCS_Node::Serialize(FArchive& Ar)
{
	Super::Serialize(Ar);
	// An undo or redo may give the node back another name.
	if (USimpleConstructionScript* Script = Ar.IsLoading() ? GetSCS() : nullptr)
	{
		Script->ForgetNodeIndex();
	}
}

void USCS_Node::SetVariableName(const FName& NewName, bool bRenameTemplate)
{
	// A template that kept the old name would be found and reused by a new node given that name.
	if (bRenameTemplate && ComponentTemplate && ComponentTemplate->HasAllFlags(RF_ArchetypeObject))
	{
		ComponentTemplate->Rename(*(NewName.ToString() + TEXT("_GEN_VARIABLE")), nullptr, REN_DontCreateRedirectors);
	}
	InternalVariableName = NewName;
	if (USimpleConstructionScript* Script = GetSCS())
	{
		// The index is keyed by name and would still list the node under the old one.
		Script->ForgetNodeIndex();
	}
}

void USCS_Node::AddChildNode(USCS_Node* InNode, bool bAddToAllNodes)
{
	if (!InNode || ChildNodes.Contains(InNode))
	{
		return;
	}
	Modify();
	ChildNodes.Add(InNode);
	if (USimpleConstructionScript* Script = GetSCS(); Script && bAddToAllNodes)
	{
		Script->Modify();
		TArray<USCS_Node*> Added;
		CollectWithChildren(InNode, Added);
		for (USCS_Node* Each : Added)
		{
			Script->AddToAllNodes(Each);
		}
	}
}

void USCS_Node::RemoveChildNode(USCS_Node* InNode, bool bRemoveFromAllNodes)
{
	Modify();
	// Only InNode itself leaves the flat list; its descendants stay listed, unlike in RemoveNode.
	if (ChildNodes.Remove(InNode) > 0 && bRemoveFromAllNodes)
	{
		if (USimpleConstructionScript* Script = GetSCS())
		{
			Script->Modify();
			Script->AllNodes.Remove(InNode);
			Script->ForgetNodeIndex();
		}
	}
}

USimpleConstructionScript* USCS_Node::GetSCS() const
{
	return Cast<USimpleConstructionScript>(GetOuter());
}

UActorComponent* USCS_Node::GetActualComponentTemplate(UClass* ActualClass) const
{
	const USimpleConstructionScript* Script = GetSCS();
	const FComponentKey Key(this);
	// Walks from ActualClass up to the class that owns the script, so the override nearest to
	// ActualClass wins. If C derives from B, B from A, and A owns the node, C is asked first, then
	// B, and the loop stops at A.
	for (UClass* Class = ActualClass; Class && Script && Class != Script->GetOwnerClass(); Class = Class->GetSuperClass())
	{
		UBlueprint* Blueprint = UBlueprint::GetBlueprintFromClass(Class);
		UInheritableComponentHandler* Handler = Blueprint ? Blueprint->GetInheritableComponentHandler() : nullptr;
		if (UActorComponent* Override = Handler ? Handler->GetOverridenComponentTemplate(Key) : nullptr)
		{
			return Override;
		}
	}
	// With no override, or no script to compare against, the node's own template applies.
	return ComponentTemplate;
}
