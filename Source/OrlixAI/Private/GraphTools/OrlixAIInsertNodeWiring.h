#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

class UEdGraph;
class UEdGraphNode;

/**
 * Wires a node insert_node has just made to nodes already in its graph, inside the caller's transaction and before
 * the node is placed, so that placement can anchor it. Wiring never fails the call: every outcome, made or not,
 * comes back as a result text for the model, and links made before a later step failed stay.
 */
namespace OrlixAIInsertNodeWiring
{
	/**
	 * "connect_from": feeds NewNode from an output of an existing node ("node", "pin", "splice"): along the
	 * execution flow in a Blueprint graph (the existing link of that output re-routed through NewNode with "splice"),
	 * along the pose flow in an animation graph.
	 */
	FString ConnectFrom(UEdGraph* Graph, UEdGraphNode* NewNode, const FJsonObject& ConnectFrom);

	/** "connect_to": feeds an input of an existing node ("node", "pin") from the first output of NewNode the schema accepts. */
	FString ConnectTo(UEdGraph* Graph, UEdGraphNode* NewNode, const FJsonObject& ConnectTo);
}
