#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateWidgetStyle.h"

/** The state of a check box. */
enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined,
};

/** How a button looks in each of its states. */
struct FButtonStyle : public FSlateWidgetStyle
{
	SLATECORE_API static const FName TypeName;
	const FName GetTypeName() const override { return TypeName; }
	/** The style a button has when its style set has none of the name asked for. */
	SLATECORE_API static const FButtonStyle& GetDefault();

	FButtonStyle& SetNormal(const FSlateBrush& InNormal)
	{
		Normal = InNormal;
		return *this;
	}
	FButtonStyle& SetHovered(const FSlateBrush& InHovered)
	{
		Hovered = InHovered;
		return *this;
	}
	FButtonStyle& SetPressed(const FSlateBrush& InPressed)
	{
		Pressed = InPressed;
		return *this;
	}
	FButtonStyle& SetNormalPadding(const FMargin& InNormalPadding)
	{
		NormalPadding = InNormalPadding;
		return *this;
	}

	FSlateBrush Normal;
	FSlateBrush Hovered;
	FSlateBrush Pressed;
	FMargin NormalPadding;
};
