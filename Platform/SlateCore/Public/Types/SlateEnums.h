#pragma once

#include "CoreMinimal.h"

/** How a widget sits horizontally in the space its slot gives it. */
enum EHorizontalAlignment : int
{
	HAlign_Fill,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

/** How a widget sits vertically in the space its slot gives it. */
enum EVerticalAlignment : int
{
	VAlign_Fill,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

/** The direction a panel lays out its children in. */
enum EOrientation : int
{
	Orient_Horizontal,
	Orient_Vertical,
};

/** How a text entry ended. */
namespace ETextCommit
{
	enum Type
	{
		/** Committed without a specific cause. */
		Default,
		/** The user pressed Enter. */
		OnEnter,
		/** The keyboard focus left the widget. */
		OnUserMovedFocus,
		/** The text was cleared. */
		OnCleared,
	};
}
