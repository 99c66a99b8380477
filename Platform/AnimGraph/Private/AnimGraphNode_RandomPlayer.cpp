/*
 * Animation graph node that plays sequences from a list in random order; the list and its settings
 * belong to the runtime Node struct, and the code adds only editor text and a menu category.
 */
#include "AnimGraphNode_RandomPlayer.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_RandomPlayer, UAnimGraphNode_Base, {
	UE::CoreUObject::AddNativeProperty(Class, TEXT("Node"), &UAnimGraphNode_RandomPlayer::Node, CPF_Edit);
})

FText UAnimGraphNode_RandomPlayer::GetTooltipText() const
{
	return FText::FromString(TEXT("Plays sequences picked from a provided list in random orders."));
}

FText UAnimGraphNode_RandomPlayer::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Random Sequence Player"));
}

FText UAnimGraphNode_RandomPlayer::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Sequences"));
}
