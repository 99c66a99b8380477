#include "AnimGraphNode_Slot.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Slot, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Slot::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Montage"));
})

FText UAnimGraphNode_Slot::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	if (Node.SlotName.IsNone())
	{
		return FText::FromString(TEXT("Slot (No slot name)"));
	}
	return FText::FromString(FString::Printf(TEXT("Slot '%s'"), *Node.SlotName.ToString()));
}
