/*
 * Declares a one-child panel with optional fixed width and height.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/ContentWidget.h"
#include "Components/SizeBoxSlot.h"

/** A box that gives its child a set size. */
class USizeBox : public UContentWidget
{
	DECLARE_CLASS_INTRINSIC(USizeBox, UContentWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	USizeBox() = default;
	float WidthOverride = 0.f;
	float HeightOverride = 0.f;
	/* The flags tell an unset size from a real 0; a size counts only when its flag is true. */
	bool bOverride_WidthOverride = false;
	bool bOverride_HeightOverride = false;

protected:
	UMG_API virtual UClass* GetSlotClass() const override;
};
