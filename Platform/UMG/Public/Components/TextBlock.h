/*
 * Holds a text with its colour, wrapping and minimum width.
 */
#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"

/** A piece of text. */
class UTextBlock : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UTextBlock, UWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UTextBlock() = default;
	FText Text;
	FSlateColor ColorAndOpacity;
	bool AutoWrapText = false;
	float MinDesiredWidth = 0.f;

	UMG_API FText GetText() const;
	/* Taken by value and moved, so a temporary is not copied. */
	void SetText(FText InText) { Text = MoveTemp(InText); }
};
