/*
 * Registers an editor graph node around a wrapped Node member that can be edited in the details,
 * and gives it a menu category and the same fixed text as tooltip and title.
 */
#include "AnimGraphNode_Inertialization.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_Inertialization, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_Inertialization::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Misc."));
})

FText UAnimGraphNode_Inertialization::GetTooltipText() const
{
	return FText::FromString(TEXT("Inertialization"));
}

FText UAnimGraphNode_Inertialization::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Inertialization"));
}
