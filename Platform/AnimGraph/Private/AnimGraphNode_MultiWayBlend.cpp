/*
 * Animation graph node that blends a variable number of poses. The inputs live in Node, so adding
 * or removing one changes Node first and then reconstructs the pins. A removal also leaves its
 * index in RemovedPinArrayIndex, which the reconstruction uses to drop the matching entry from the
 * old pins.
 */
#include "AnimGraphNode_MultiWayBlend.h"
#include "AnimGraphNodeArrayPins.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "ScopedTransaction.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_MultiWayBlend, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_MultiWayBlend::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

FText UAnimGraphNode_MultiWayBlend::GetTooltipText() const
{
	return FText::FromString(TEXT("Blend multiple poses together by Alpha"));
}

FText UAnimGraphNode_MultiWayBlend::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Blend Multi"));
}

void UAnimGraphNode_MultiWayBlend::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	// A newly placed node gets two inputs, and the reconstruction below makes their pins appear.
	Node.AddPose();
	Node.AddPose();
	ReconstructNode();
}

void UAnimGraphNode_MultiWayBlend::AddPinToBlendNode()
{
	FScopedTransaction Transaction(FText::FromString(TEXT("AddBlendMultiPin")));
	// Records the node in the open transaction before Node changes, so that undo can bring back
	// the earlier inputs.
	Modify();
	Node.AddPose();
	ReconstructNode();
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetBlueprint());
}

void UAnimGraphNode_MultiWayBlend::RemovePinFromBlendNode(UEdGraphPin* Pin)
{
	FScopedTransaction Transaction(FText::FromString(TEXT("RemoveBlendMultiPin")));
	Modify();
	FProperty* AssociatedProperty = nullptr;
	int32 ArrayIndex = INDEX_NONE;
	// Maps the pin back to its array element. If no index is found, nothing is removed or rebuilt.
	GetPinAssociatedProperty(GetFNodeType(), Pin, AssociatedProperty, ArrayIndex);
	if (ArrayIndex != INDEX_NONE)
	{
		// Has to be set before ReconstructNode, since ReallocatePinsDuringReconstruction reads it
		// during that call.
		RemovedPinArrayIndex = ArrayIndex;
		Node.RemovePose(ArrayIndex);
		ReconstructNode();
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetBlueprint());
	}
}

void UAnimGraphNode_MultiWayBlend::ReallocatePinsDuringReconstruction(TArray<UEdGraphPin*>& OldPins)
{
	Super::ReallocatePinsDuringReconstruction(OldPins);
	if (RemovedPinArrayIndex != INDEX_NONE)
	{
		RemovePinsFromOldPins(OldPins, RemovedPinArrayIndex);
		// Cleared so that a later reconstruction, not caused by a removal, does not drop another
		// entry.
		RemovedPinArrayIndex = INDEX_NONE;
	}
}

void UAnimGraphNode_MultiWayBlend::RemovePinsFromOldPins(TArray<UEdGraphPin*>& OldPins, int32 RemovedArrayIndex)
{
	RemoveArrayEntryFromOldPins(*this, OldPins, RemovedArrayIndex);
}
