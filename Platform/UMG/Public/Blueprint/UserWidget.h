#pragma once

#include "CoreMinimal.h"
#include "Components/Widget.h"

class UWidgetTree;

/** A widget made in the designer: a Widget Blueprint's class derives from this. */
class UUserWidget : public UWidget
{
	DECLARE_CLASS_INTRINSIC(UUserWidget, UWidget, CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UUserWidget() = default;

	FLinearColor ColorAndOpacity = FLinearColor::White;
	FMargin Padding;
	int32 Priority = 0;
	bool bIsFocusable = false;
	TObjectPtr<UWidgetTree> WidgetTree;

	/** The world of what holds the widget (a world, a game instance, another widget's tree); none for a class default object. */
	UMG_API virtual class UWorld* GetWorld() const override;
};
