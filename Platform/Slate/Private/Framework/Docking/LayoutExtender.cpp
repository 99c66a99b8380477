/*
 * Records tabs to be placed relative to another tab and returns those for one tab and position, in
 * the order they were added.
 */
#include "Framework/Docking/LayoutExtender.h"

void FLayoutExtender::ExtendLayout(FTabId PredicateTabId, ELayoutExtensionPosition Position, FTabManager::FTab TabToAdd)
{
	TabExtensions.Add({PredicateTabId, Position, TabToAdd});
}

void FLayoutExtender::FindExtensions(FTabId TabId, ELayoutExtensionPosition Position, TArray<FTabManager::FTab>& OutValues) const
{
	// Earlier contents are dropped, so no match means an empty array.
	OutValues.Reset();
	for (const FExtendedTab& Extension : TabExtensions)
	{
		if (Extension.PredicateTabId == TabId && Extension.Position == Position)
		{
			OutValues.Add(Extension.TabToAdd);
		}
	}
}
