#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"

/** A widget without children (text, images, spacers). */
class SLATECORE_API SLeafWidget : public SWidget
{
protected:
	SLeafWidget() = default;
};
