#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_AssetPlayerBase.h"
#include "Animation/BlendSpace.h"
#include "Templates/Casts.h"

/** Base of the nodes that sample a blend space: their X and Y pins take the names of the blend space's axes. */
class UAnimGraphNode_BlendSpaceBase : public UAnimGraphNode_AssetPlayerBase
{
	DECLARE_CLASS_INTRINSIC(UAnimGraphNode_BlendSpaceBase, UAnimGraphNode_AssetPlayerBase, CLASS_Abstract | CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UAnimGraphNode_BlendSpaceBase() = default;

	/** "Animation|Blend Spaces". */
	ANIMGRAPH_API FText GetMenuCategory() const override;
	/** X and Y are labelled with the axes' names; a one-axis blend space hides Y. */
	ANIMGRAPH_API void CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex) const override;

protected:
	UBlendSpace* GetBlendSpace() const { return Cast<UBlendSpace>(GetAnimationAsset()); }
};
