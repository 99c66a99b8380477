#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"

/** A widget without children (text, images, spacers). */
class SLeafWidget : public SWidget
{
protected:
	SLATECORE_API SLeafWidget() = default;
};
