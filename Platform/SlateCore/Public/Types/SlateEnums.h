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
