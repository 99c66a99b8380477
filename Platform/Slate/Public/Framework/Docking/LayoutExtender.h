#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"

/** Where an extension puts a tab relative to the tab it names. */
enum class ELayoutExtensionPosition { Before, After, Above, Below };

/** Tabs that extensions add to an editor's default layout, next to tabs the layout already has. */
class FLayoutExtender : public TSharedFromThis<FLayoutExtender>
{
public:
	SLATE_API void ExtendLayout(FTabId PredicateTabId, ELayoutExtensionPosition Position, FTabManager::FTab TabToAdd);
	/** The tabs added at Position of the tab TabId, in the order they were added. */
	ORLIX_STANDIN_API void FindExtensions(FTabId TabId, ELayoutExtensionPosition Position, TArray<FTabManager::FTab>& OutValues) const;

private:
	struct FExtendedTab
	{
		FTabId PredicateTabId;
		ELayoutExtensionPosition Position;
		FTabManager::FTab TabToAdd;
	};
	TArray<FExtendedTab> TabExtensions;
};
