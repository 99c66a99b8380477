#pragma once

#include "CoreMinimal.h"
#include "K2Node_BaseAsyncTask.h"

/**
 * Play Montage: plays a montage on a skeletal mesh component through the animation runtime's montage proxy, with an
 * execution output per outcome (completed, blend out, interrupted, notify begin and end) and the notify's name.
 */
class UK2Node_PlayMontage : public UK2Node_BaseAsyncTask
{
	DECLARE_CLASS_INTRINSIC(UK2Node_PlayMontage, UK2Node_BaseAsyncTask, CLASS_Native, TEXT("/Script/AnimGraph"))

public:
	/** The node always stands for the montage proxy, which is its own factory. */
	UK2Node_PlayMontage();

	FText GetTooltipText() const override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetMenuCategory() const override;
};
