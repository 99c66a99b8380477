/*
 * Registers the Dead Blending inertialization node, lists it under the miscellaneous animation
 * nodes and exposes its runtime settings for editing. Title and tooltip are constants that do not
 * depend on those settings.
 */
#include "AnimGraphNode_DeadBlending.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_DeadBlending, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_DeadBlending::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Misc."));
})

FText UAnimGraphNode_DeadBlending::GetTooltipText() const
{
	return FText::FromString(TEXT("Performs inertialization using the Dead Blending algorithm."));
}

FText UAnimGraphNode_DeadBlending::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Dead Blending"));
}
