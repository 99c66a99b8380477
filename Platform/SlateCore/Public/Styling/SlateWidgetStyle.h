#pragma once

#include "CoreMinimal.h"

/** Base of the style structures a style set holds for a kind of widget (buttons, check boxes, ...). */
struct FSlateWidgetStyle
{
	SLATECORE_API virtual ~FSlateWidgetStyle() = default;
	/** The style structure's type name, which a lookup by type checks. */
	virtual const FName GetTypeName() const = 0;
};
