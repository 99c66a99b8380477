#pragma once

#include "CoreMinimal.h"

class SGraphNode;
class UEdGraph;
class UEdGraphNode;
class UObject;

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

	/**
	 * The copy-and-paste text of the nodes: one "Begin Object" block per node with the blocks of its sub-objects,
	 * the properties that differ from its class defaults and its pins ("CustomProperties Pin (...)").
	 */
	static void ExportNodesToText(TSet<UObject*> NodesToExport, FString& ExportedText);
	/**
	 * Makes the nodes the text describes in DestinationGraph, with their sub-objects, properties and pins. Blocks
	 * of unknown classes, or of classes that are not graph nodes, are dropped; a node whose name is taken in the
	 * graph gets a new one. Links are made among the pasted nodes only, and both ways; links to nodes outside the
	 * text are dropped. The new nodes are added to ImportedNodeSet in the order they were made. Within a
	 * transaction, undo takes the paste back.
	 */
	static void ImportNodesFromText(UEdGraph* DestinationGraph, const FString& TextToImport, TSet<UEdGraphNode*>& ImportedNodeSet);

private:
	static TArray<TSharedPtr<FGraphPanelNodeFactory>> VisualNodeFactories;
};
