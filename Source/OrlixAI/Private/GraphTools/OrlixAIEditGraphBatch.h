#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "EdGraph/EdGraphPin.h"

class UBlueprint;
class UEdGraph;
class UEdGraphNode;

/**
 * What the operations of one edit_graph batch share: the Blueprint, the graph and its nodes by name as they were
 * when the batch began. Operations run inside the batch's undo transaction and fill one result object each:
 * "success" and either their success fields or "error_code", "error" and, for some codes, "suggestions".
 */
struct FOrlixAIEditGraphBatch
{
	UBlueprint* Blueprint = nullptr;
	UEdGraph* Graph = nullptr;
	/** The graph's nodes by object name, case ignored. Nothing is added during a batch; delete_node removes its entry. */
	TMap<FString, UEdGraphNode*> NodesByName;

	FOrlixAIEditGraphBatch(UBlueprint* InBlueprint, UEdGraph* InGraph);

	UEdGraphNode* FindNode(const FString& Name) const;
	/** The first pin, in the node's pin order, whose internal name matches without case and that has the direction. */
	static UEdGraphPin* FindPin(const UEdGraphNode* Node, const FString& PinName, EEdGraphPinDirection Direction);
	/** A text field of an operation; absent (or not readable as text) reads as empty. */
	static FString ReadText(const FJsonObject& Operation, const TCHAR* Field);
	/** Fills Result as a failure and returns false. */
	static bool Fail(FJsonObject& Result, const TCHAR* ErrorCode, const FString& Message, const TArray<FString>& Suggestions = {});
};

/** The single-node actions of an edit batch; each returns its success and has filled Result. */
namespace OrlixAINodeEditActions
{
	/** "set_pin_default": "node", "pin" (an input), "value"; checked by the K2 schema when the graph has one. */
	bool SetPinDefault(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	/** "delete_node": "node", removed from its Blueprint and from the batch's names. */
	bool DeleteNode(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	/** "set_node_property": "node", "property" (a dotted path through structures), "value" in the property's text form. */
	bool SetNodeProperty(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
	/** "set_pin_visibility": "node" (an animation node), "property" (an optional pin's property), "visible" (true when absent). */
	bool SetPinVisibility(FOrlixAIEditGraphBatch& Batch, const FJsonObject& Operation, FJsonObject& Result);
}
