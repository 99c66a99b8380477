#pragma once

#include "CoreMinimal.h"
#include "K2Node_Tunnel.h"

/**
 * A collapsed graph: the nodes of BoundGraph (a sub-graph of the node's graph) shown as one node. The entry
 * tunnel's outputs are the node's inputs and the exit tunnel's inputs its outputs; the node is titled with the
 * graph's name.
 */
class BLUEPRINTGRAPH_API UK2Node_Composite : public UK2Node_Tunnel
{
	DECLARE_CLASS_INTRINSIC(UK2Node_Composite, UK2Node_Tunnel, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_Composite();

	TObjectPtr<UEdGraph> BoundGraph;

	/** The tunnel of BoundGraph whose pins run the other way on this node: the entry (bEntry) or the exit. */
	UK2Node_Tunnel* GetBoundTunnel(bool bEntry) const;

	void AllocateDefaultPins() override;
	/** A new collapsed graph: "Collapsed Graph" (unique among the graph's sub-graphs) with an entry and an exit. */
	void PostPlacedNewNode() override;
	/** The pasted graph joins the graph's sub-graphs under a name of its own; its nodes are pasted nodes too. */
	void PostPasteNode() override;
	void DestroyNode() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;

private:
	/** BoundGraph's desired name, or it with the first "_N" no other sub-graph of the node's graph has. */
	FString MakeUniqueBoundGraphName(const FString& DesiredName) const;
	/** Links this node and BoundGraph's entry and exit tunnels to each other, as the pins run between them. */
	void FixupInputAndOutputSink();
};
