#pragma once

#include "Widgets/SWidget.h"

/** The widget that stands for "no content". */
class SLATECORE_API SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};
