#pragma once

#include "CoreMinimal.h"

/** Whether a widget is shown, takes space and takes clicks. */
struct SLATECORE_API EVisibility
{
	/** Shown and clickable. */
	static const EVisibility Visible;
	/** Not shown and takes no space. */
	static const EVisibility Collapsed;
	/** Not shown but takes its space. */
	static const EVisibility Hidden;
	/** Shown; neither it nor its children take clicks. */
	static const EVisibility HitTestInvisible;
	/** Shown; its children take clicks, it does not. */
	static const EVisibility SelfHitTestInvisible;

	EVisibility() : Value(VIS_Visible) {}

	bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
	bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }
	/** True for every shown state. */
	bool IsVisible() const { return Value != VIS_Hidden && Value != VIS_Collapsed; }
	FString ToString() const;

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
