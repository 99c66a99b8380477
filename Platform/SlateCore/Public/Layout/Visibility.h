#pragma once

#include "CoreMinimal.h"

/** Whether a widget is shown, takes space and takes clicks. */
struct EVisibility
{
	/** Shown and clickable. */
	SLATECORE_API static const EVisibility Visible;
	/** Not shown and takes no space. */
	SLATECORE_API static const EVisibility Collapsed;
	/** Not shown but takes its space. */
	SLATECORE_API static const EVisibility Hidden;
	/** Shown; neither it nor its children take clicks. */
	SLATECORE_API static const EVisibility HitTestInvisible;
	/** Shown; its children take clicks, it does not. */
	SLATECORE_API static const EVisibility SelfHitTestInvisible;

	EVisibility() : Value(VIS_Visible) {}

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }
	/** True for every shown state. */
	bool IsVisible() const { return Value != VIS_Hidden && Value != VIS_Collapsed; }
	SLATECORE_API FString ToString() const;

private:
	enum Private
	{
		VIS_Visible,
		VIS_Collapsed,
		VIS_Hidden,
		VIS_HitTestInvisible,
		VIS_SelfHitTestInvisible,
	};
	explicit EVisibility(Private InValue) : Value(InValue) {}

	Private Value;
};
