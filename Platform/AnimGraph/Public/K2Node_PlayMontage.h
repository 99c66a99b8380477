#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseAsyncTask.h"

/**
 * Play Montage: plays a montage on a skeletal mesh component through the animation runtime's montage proxy, with an
 * execution output per outcome (completed, blend out, interrupted, notify begin and end) and the notify's name.
 */
class ANIMGRAPH_API UK2Node_PlayMontage : public UK2Node_BaseAsyncTask
{
	DECLARE_CLASS_INTRINSIC(UK2Node_PlayMontage, UK2Node_BaseAsyncTask, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	UK2Node_PlayMontage() = default;

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
