#pragma once

#include "CoreMinimal.h"

class SGraphNode;
class UEdGraph;
class UEdGraphNode;
class UObject;

/** Makes the graph-panel widget of a node; registered factories are asked before the default widgets. */
struct FGraphPanelNodeFactory : public TSharedFromThis<FGraphPanelNodeFactory>
{
	virtual ~FGraphPanelNodeFactory() = default;
	/** The widget for Node, or null to leave the node to the next factory. */
	virtual TSharedPtr<SGraphNode> CreateNode(UEdGraphNode* Node) const { return nullptr; }
};

/** Editor services for graphs. */
class FEdGraphUtilities
{
public:
	/** Adds a factory that graph panels ask, in registration order, for node widgets. */
	UNREALED_API static void RegisterVisualNodeFactory(TSharedPtr<FGraphPanelNodeFactory> NewFactory);
	UNREALED_API static void UnregisterVisualNodeFactory(TSharedPtr<FGraphPanelNodeFactory> OldFactory);
	static const TArray<TSharedPtr<FGraphPanelNodeFactory>>& GetVisualNodeFactories() { return VisualNodeFactories; }

	/**
	 * The copy-and-paste text of the nodes: one "Begin Object" block per node with the blocks of its sub-objects,
	 * the properties that differ from its class defaults and its pins ("CustomProperties Pin (...)").
	 */
	UNREALED_API static void ExportNodesToText(TSet<UObject*> NodesToExport, FString& ExportedText);
	/**
	 * Makes the nodes the text describes in DestinationGraph, with their sub-objects, properties and pins, as the
	 * editor's paste does. A top-level block is skipped, with a warning naming its class, when its class is
	 * unknown or not a graph node, when the class default refuses CanDuplicateNode() or
	 * CanCreateUnderSpecifiedSchema(DestinationGraph->GetSchema()), or when the made node refuses
	 * CanPasteHere(DestinationGraph) and the schema's CreateSubstituteNode has no substitute for it; its sub-objects
	 * go with it. A substitute (an event's custom event) goes in instead, with the node's pins and links, and is
	 * named in a warning. A property line the node does not have, a value
	 * that does not parse or an object reference that is refused (a pin's default object included), and a line of
	 * a pin of the older form that has no field of the current one are each skipped with a warning naming the node
	 * and what it was reading. A node whose name is taken in the graph gets a new one. Links are made among the pasted nodes
	 * only, and both ways; links to anything else are dropped, with one log line per paste. Every pasted node then
	 * gets PostPasteNode() and ReconstructNode(). The new nodes are added to ImportedNodeSet in the order they were
	 * made. Within a transaction, undo takes the paste back.
	 */
	UNREALED_API static void ImportNodesFromText(UEdGraph* DestinationGraph, const FString& TextToImport, TSet<UEdGraphNode*>& ImportedNodeSet);
	/** The same; OutNumSkippedBlocks is the number of top-level blocks that did not become nodes. */
	UNREALED_API static void ImportNodesFromText(UEdGraph* DestinationGraph, const FString& TextToImport, TSet<UEdGraphNode*>& ImportedNodeSet, int32& OutNumSkippedBlocks);

private:
	UNREALED_API static TArray<TSharedPtr<FGraphPanelNodeFactory>> VisualNodeFactories;
};
