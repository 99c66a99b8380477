#pragma once

#include "CoreMinimal.h"

/** How a node spawner shows in the editor's menus. */
struct FBlueprintActionUiSpec
{
	FText MenuName;
	/** Menu levels separated by "|" ("Utilities|Flow Control"). */
	FText Category;
	FText Tooltip;
	/** Further words, separated by spaces, under which a search finds the entry. */
	FText Keywords;
};
