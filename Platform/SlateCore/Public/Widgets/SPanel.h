#pragma once

#include "Widgets/DeclarativeSyntaxSupport.h"

/** A widget that lays out any number of children in slots. */
class SPanel : public SWidget
{
protected:
	SLATECORE_API SPanel() = default;
};
