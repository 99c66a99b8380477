#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseAsyncTask.h"

/**
 * Play Montage: plays a montage on a skeletal mesh component through the animation runtime's montage proxy, with an
 * execution output per outcome (completed, blend out, interrupted, notify begin and end) and the notify's name.
 */
class UK2Node_PlayMontage : public UK2Node_BaseAsyncTask
{
	DECLARE_CLASS_INTRINSIC(UK2Node_PlayMontage, UK2Node_BaseAsyncTask, CLASS_Native, TEXT("/Script/AnimGraph"), ANIMGRAPH_API)

public:
	UK2Node_PlayMontage() = default;

	ANIMGRAPH_API void AllocateDefaultPins() override;
	ANIMGRAPH_API FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	ANIMGRAPH_API FText GetMenuCategory() const override;
	ANIMGRAPH_API void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
