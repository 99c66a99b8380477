#pragma once

#include "Types/SlateEnums.h"
#include "Widgets/SLeafWidget.h"

/** A thin line between groups of widgets. */
class SSeparator : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSeparator) : _Orientation(Orient_Horizontal), _Thickness(1.0f) {}
		SLATE_ARGUMENT(EOrientation, Orientation)
		SLATE_ARGUMENT(float, Thickness)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Orientation = InArgs._Orientation;
		Thickness = InArgs._Thickness;
	}

	/** Headless: the direction the line runs in. */
	EOrientation GetOrientation() const { return Orientation; }
	float GetThickness() const { return Thickness; }

private:
	EOrientation Orientation = Orient_Horizontal;
	float Thickness = 1.0f;
};
