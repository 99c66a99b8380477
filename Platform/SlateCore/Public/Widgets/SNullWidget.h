#pragma once

#include "Widgets/SWidget.h"

/** The widget that stands for "no content". */
class SNullWidget
{
public:
	static SLATECORE_API TSharedRef<SWidget> NullWidget;
};
