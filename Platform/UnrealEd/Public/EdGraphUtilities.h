#pragma once

#include "CoreMinimal.h"

class SGraphNode;
class UEdGraphNode;

/** Makes the graph-panel widget of a node; registered factories are asked before the default widgets. */
struct UNREALED_API FGraphPanelNodeFactory : public TSharedFromThis<FGraphPanelNodeFactory>
{
	virtual ~FGraphPanelNodeFactory() = default;
	/** The widget for Node, or null to leave the node to the next factory. */
	virtual TSharedPtr<SGraphNode> CreateNode(UEdGraphNode* Node) const { return nullptr; }
};

/** Editor services for graphs. */
class UNREALED_API FEdGraphUtilities
{
public:
	/** Adds a factory that graph panels ask, in registration order, for node widgets. */
	static void RegisterVisualNodeFactory(TSharedPtr<FGraphPanelNodeFactory> NewFactory);
	static void UnregisterVisualNodeFactory(TSharedPtr<FGraphPanelNodeFactory> OldFactory);
	static const TArray<TSharedPtr<FGraphPanelNodeFactory>>& GetVisualNodeFactories() { return VisualNodeFactories; }

private:
	static TArray<TSharedPtr<FGraphPanelNodeFactory>> VisualNodeFactories;
};
