/*
 * Declares a one-child panel with content and background colours and a focus setting, and
 * overrides the slot class used when its child is added.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Components/ButtonSlot.h"

/** A clickable button around one child. */
class UButton : public UContentWidget
{
	DECLARE_CLASS_INTRINSIC(UButton, UContentWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UButton() = default;
	FLinearColor ColorAndOpacity = FLinearColor::White;
	FLinearColor BackgroundColor = FLinearColor::White;
	bool IsFocusable = true;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
