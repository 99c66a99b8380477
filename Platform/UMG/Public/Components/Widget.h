#pragma once

#include "CoreMinimal.h"
#include "Components/SlateWrapperTypes.h"
#include "Components/Visual.h"

class UPanelSlot;
class UPanelWidget;

/**
 * A widget of a widget tree. Widgets live in the tree (their outer); a widget inside a panel has a slot, which
 * holds the layout settings the panel gives it.
 */
class UWidget : public UVisual
{
	DECLARE_CLASS_INTRINSIC(UWidget, UVisual, CLASS_Abstract | CLASS_Native, TEXT("/Script/UMG"), UMG_API)

public:
	UWidget() = default;

	TObjectPtr<UPanelSlot> Slot;
	bool bIsEnabled = true;
	/** Whether the widget is a variable of the Blueprint's class (the designer's "Is Variable"). */
	uint8 bIsVariable : 1 = true;
	FText ToolTipText;
	ESlateVisibility Visibility = ESlateVisibility::Visible;

	/** The panel that holds the widget, or null for the root and for widgets outside any panel. */
	UMG_API UPanelWidget* GetParent() const;
	/** Takes the widget out of its panel. */
	UMG_API void RemoveFromParent();
	UMG_API void SetDisplayLabel(const FString& InDisplayLabel);
	const FString& GetDisplayLabel() const { return DisplayLabel; }
	/** The label, or the object name when there is none. */
	FString GetLabelText() const { return DisplayLabel.IsEmpty() ? GetName() : DisplayLabel; }
	/** Pushes the widget's properties to what it shows; called after its properties were set from outside. */
	UMG_API virtual void SynchronizeProperties();
	ESlateVisibility GetVisibility() const { return Visibility; }
	void SetVisibility(ESlateVisibility InVisibility) { Visibility = InVisibility; }
	UMG_API float GetRenderOpacity() const;
	UMG_API void SetRenderOpacity(float InOpacity);

protected:
	float RenderOpacity = 1.f;

private:
	FString DisplayLabel;
};
