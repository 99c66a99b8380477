/*
 * Animation graph node for a montage slot, whose title depends on the slot name in Node and, on
 * the node itself, on the target skeleton.
 */
#include "AnimGraphNode_Slot.h"
#include "Animation/AnimBlueprint.h"
#include "Animation/Skeleton.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Slot, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Slot::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Montage"));
})

FText UAnimGraphNode_Slot::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Lists show the slot; the node itself shows the slot and, below it, the slot's group on the skeleton.
	const bool bListTitle = TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle;
	if (Node.SlotName.IsNone())
	{
		return FText::FromString(bListTitle ? TEXT("Slot '(No slot name)'") : TEXT("(No slot name)\nSlot"));
	}
	const FString SlotTitle = FString::Printf(TEXT("Slot '%s'"), *Node.SlotName.ToString());
	if (bListTitle)
	{
		return FText::FromString(SlotTitle);
	}
	const UAnimBlueprint* AnimBlueprint = GetAnimBlueprint();
	// The default group stands in when there is no Blueprint or target skeleton to ask. For the
	// slot Arms in the group Upper, the title is "Slot 'Arms'" with "Group 'Upper'" below it.
	const FName GroupName = AnimBlueprint && AnimBlueprint->TargetSkeleton ? AnimBlueprint->TargetSkeleton->GetSlotGroupName(Node.SlotName) : FAnimSlotGroup::DefaultGroupName;
	return FText::FromString(FString::Printf(TEXT("%s\nGroup '%s'"), *SlotTitle, *GroupName.ToString()));
}
