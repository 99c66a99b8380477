/*
 * Holds the data of one widget animation: its bindings to widgets and its start and end times, 0
 * to 1 by default. The display name is simply the object's name.
 */
#pragma once

#include "CoreMinimal.h"
#include "Animation/WidgetAnimationBinding.h"
#include "UObject/Object.h"

/** An animation of a Widget Blueprint: tracks bound to its widgets. */
class UWidgetAnimation : public UObject
{
	DECLARE_CLASS_INTRINSIC(UWidgetAnimation, UObject, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UWidgetAnimation() = default;

	TArray<FWidgetAnimationBinding> AnimationBindings;
	float StartTime = 0.f;
	float EndTime = 1.f;

	const TArray<FWidgetAnimationBinding>& GetBindings() const { return AnimationBindings; }
	FText GetDisplayName() const { return FText::FromString(GetName()); }
};
