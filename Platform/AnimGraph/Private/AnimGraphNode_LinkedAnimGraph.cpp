/*
 * Ties a concrete runtime node to the shared linked graph behaviour: the accessors hand the same
 * Node member to the base classes, which read the link through them. After a paste, the target
 * class is checked against the Blueprint that now holds the node.
 */
#include "AnimGraphNode_LinkedAnimGraph.h"
#include "Animation/AnimBlueprint.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_LinkedAnimGraph, UAnimGraphNode_LinkedAnimGraphBase, {
	AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_LinkedAnimGraph::Node, CPF_Edit);
})

void UAnimGraphNode_LinkedAnimGraph::PostPasteNode()
{
	Super::PostPasteNode();

	if (UClass* InstanceClass = GetTargetClass())
	{
		const UAnimBlueprint* LinkedBlueprint = Cast<UAnimBlueprint>(UBlueprint::GetBlueprintFromClass(InstanceClass));
		const UAnimBlueprint* ThisBlueprint = GetAnimBlueprint();
		// A target made for another skeleton is dropped from the pasted node. If either Blueprint
		// is a template, the skeletons are not compared and the link stays.
		if (LinkedBlueprint && ThisBlueprint && !LinkedBlueprint->bIsTemplate && !ThisBlueprint->bIsTemplate && LinkedBlueprint->TargetSkeleton != ThisBlueprint->TargetSkeleton)
		{
			Node.InstanceClass = nullptr;
		}
	}
}

// The editor shows the node of a debugged instance when there is one; the stand-in runs no instances.
FAnimNode_CustomProperty* UAnimGraphNode_LinkedAnimGraph::GetCustomPropertyNode()
{
	return &Node;
}

const FAnimNode_CustomProperty* UAnimGraphNode_LinkedAnimGraph::GetCustomPropertyNode() const
{
	return &Node;
}

FAnimNode_LinkedAnimGraph* UAnimGraphNode_LinkedAnimGraph::GetLinkedAnimGraphNode()
{
	return &Node;
}

const FAnimNode_LinkedAnimGraph* UAnimGraphNode_LinkedAnimGraph::GetLinkedAnimGraphNode() const
{
	return &Node;
}
