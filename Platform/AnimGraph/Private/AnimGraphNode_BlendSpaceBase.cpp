/*
 * Names the coordinate pins of blend space nodes after the axes of the chosen blend space. Without
 * a blend space the pins keep their default names.
 */
#include "AnimGraphNode_BlendSpaceBase.h"
#include "Animation/BlendSpace1D.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/IntrinsicReflection.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UAnimGraphNode_BlendSpaceBase, UAnimGraphNode_AssetPlayerBase, {})

FText UAnimGraphNode_BlendSpaceBase::GetMenuCategory() const
{
	return FText::FromString(TEXT("Animation|Blend Spaces"));
}

void UAnimGraphNode_BlendSpaceBase::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const
{
	const UBlendSpace* BlendSpace = GetBlendSpace();
	if (!BlendSpace)
	{
		return;
	}
	if (SourcePropertyName == TEXT("X"))
	{
		Pin->PinFriendlyName = FText::FromString(BlendSpace->GetBlendParameter(0).DisplayName);
	}
	else if (SourcePropertyName == TEXT("Y"))
	{
		Pin->PinFriendlyName = FText::FromString(BlendSpace->GetBlendParameter(1).DisplayName);
		// A one-dimensional blend space has no second axis. The flag is assigned both ways, so Y
		// shows again once a two-dimensional asset is chosen.
		Pin->bHidden = BlendSpace->IsA<UBlendSpace1D>();
	}
	else if (SourcePropertyName == TEXT("Z"))
	{
		Pin->PinFriendlyName = FText::FromString(BlendSpace->GetBlendParameter(2).DisplayName);
	}
}
