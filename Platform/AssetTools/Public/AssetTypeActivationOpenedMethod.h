#pragma once

#include "UObject/ObjectMacros.h"

/** How an asset is opened in its editor: to edit it, or only to look at it. */
enum class EAssetTypeActivationOpenedMethod : uint8
{
	Edit,
	View
};
