/*
 * Animation graph node that scales a bone chain by the distance from its start bone to a target
 * location; the settings are edited through Node, and the title and tooltip are fixed.
 */
#include "AnimGraphNode_ScaleChainLength.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_ScaleChainLength, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_ScaleChainLength::Node, CPF_Edit);
	Class->SetMetaData(TEXT("Category"), TEXT("Animation|Misc."));
})

FText UAnimGraphNode_ScaleChainLength::GetTooltipText() const
{
	return FText::FromString(TEXT("Scales a bone chain based on distance from StartBone to TargetLocation"));
}

FText UAnimGraphNode_ScaleChainLength::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Scale Chain Length"));
}
