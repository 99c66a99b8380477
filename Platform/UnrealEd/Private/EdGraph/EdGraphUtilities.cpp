/*
 * Keeps one static list of node factories; adding allows duplicates, while removal drops every
 * entry equal to the given pointer.
 */
#include "EdGraphUtilities.h"

TArray<TSharedPtr<FGraphPanelNodeFactory>> FEdGraphUtilities::VisualNodeFactories;

void FEdGraphUtilities::RegisterVisualNodeFactory(TSharedPtr<FGraphPanelNodeFactory> NewFactory)
{
	VisualNodeFactories.Add(NewFactory);
}

void FEdGraphUtilities::UnregisterVisualNodeFactory(TSharedPtr<FGraphPanelNodeFactory> OldFactory)
{
	VisualNodeFactories.Remove(OldFactory);
}
