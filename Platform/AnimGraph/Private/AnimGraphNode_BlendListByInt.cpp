/*
 * Lets the user grow and shrink a list of poses picked by an integer. Each change alters the
 * runtime node first and then reconstructs the pins from it.
 */
#include "AnimGraphNode_BlendListByInt.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "ScopedTransaction.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendListByInt, UAnimGraphNode_BlendListBase, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_BlendListByInt::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Blends"));
})

UAnimGraphNode_BlendListByInt::UAnimGraphNode_BlendListByInt()
{
	Node.AddPose();
}

FText UAnimGraphNode_BlendListByInt::GetTooltipText() const
{
	return FText::FromString(TEXT("Blend List (by int)"));
}

FText UAnimGraphNode_BlendListByInt::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Blend Poses by int"));
}

void UAnimGraphNode_BlendListByInt::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	// The constructor adds one pose and placement adds the second, so a freshly placed node starts
	// with two. The extra pose is left out of the constructor so that other ways of creating the
	// node do not get it.
	Node.AddPose();
	ReconstructNode();
}

void UAnimGraphNode_BlendListByInt::AddPinToBlendList()
{
	FScopedTransaction Transaction(FText::FromString(TEXT("AddBlendListPin")));
	Modify();
	Node.AddPose();
	ReconstructNode();
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetBlueprint());
}

void UAnimGraphNode_BlendListByInt::RemovePinFromBlendList(UEdGraphPin* Pin)
{
	FScopedTransaction Transaction(FText::FromString(TEXT("RemoveBlendListPin")));
	Modify();
	FProperty* AssociatedProperty = nullptr;
	int32 ArrayIndex = INDEX_NONE;
	GetPinAssociatedProperty(GetFNodeType(), Pin, AssociatedProperty, ArrayIndex);
	if (ArrayIndex != INDEX_NONE)
	{
		// Has to be stored before ReconstructNode, as the base class reads it there to discard the
		// matching old pins.
		RemovedPinArrayIndex = ArrayIndex;
		Node.RemovePose(ArrayIndex);
		ReconstructNode();
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(GetBlueprint());
	}
}
