#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "UObject/Object.h"

enum ECanCreateConnectionResponse
{
	/** Make the connection. */
	CONNECT_RESPONSE_MAKE,
	/** Refuse the connection, with a reason. */
	CONNECT_RESPONSE_DISALLOW,
	/** Break every other connection of pin A, then connect. */
	CONNECT_RESPONSE_BREAK_OTHERS_A,
	/** Break every other connection of pin B, then connect. */
	CONNECT_RESPONSE_BREAK_OTHERS_B,
	/** Break every other connection of both pins, then connect. */
	CONNECT_RESPONSE_BREAK_OTHERS_AB,
	/** Connect through a conversion node (left to the schema). */
	CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE,
	CONNECT_RESPONSE_MAKE_WITH_PROMOTION,
	CONNECT_RESPONSE_MAX,
};

/** A schema's verdict on a connection between two pins. */
struct FPinConnectResponse
{
	FText Message;
	TEnumAsByte<ECanCreateConnectionResponse> Response = CONNECT_RESPONSE_MAKE;

	FPinConnectResponse() = default;
	FPinConnectResponse(const ECanCreateConnectionResponse InResponse, const FText& InMessage) : Message(InMessage), Response(InResponse) {}
	FPinConnectResponse(const ECanCreateConnectionResponse InResponse, const TCHAR* InMessage) : Message(FText::FromString(InMessage)), Response(InResponse) {}
	bool CanSafeConnect() const { return Response == CONNECT_RESPONSE_MAKE; }
};

/** Something a graph's menu offers to do, such as placing a node. */
struct ENGINE_API FEdGraphSchemaAction
{
	FEdGraphSchemaAction() = default;
	FEdGraphSchemaAction(FText InNodeCategory, FText InMenuDesc, FText InToolTip, const int32 InGrouping = 0)
		: Grouping(InGrouping), MenuDescription(MoveTemp(InMenuDesc)), TooltipDescription(MoveTemp(InToolTip)), Category(MoveTemp(InNodeCategory))
	{
	}
	virtual ~FEdGraphSchemaAction() = default;

	/** Does the action at Location in ParentGraph; returns the node it made, if any. */
	virtual UEdGraphNode* PerformAction(UEdGraph* ParentGraph, UEdGraphPin* FromPin, const FVector2D Location, bool bSelectNewNode = true) { return nullptr; }
	const FText& GetMenuDescription() const { return MenuDescription; }
	const FText& GetTooltipDescription() const { return TooltipDescription; }
	const FText& GetCategory() const { return Category; }

	int32 Grouping = 0;

private:
	FText MenuDescription;
	FText TooltipDescription;
	FText Category;
};

/**
 * The rules of a kind of graph: which connections are allowed and what a new graph holds. The base says no to
 * every connection; each graph kind's schema gives its own rules.
 */
class ENGINE_API UEdGraphSchema : public UObject
{
	DECLARE_CLASS_INTRINSIC(UEdGraphSchema, UObject, CLASS_Native, TEXT("/Script/Engine"))

public:
	UEdGraphSchema() = default;

	virtual const FPinConnectResponse CanCreateConnection(const UEdGraphPin* A, const UEdGraphPin* B) const;
	/** Asks CanCreateConnection and applies its verdict (breaking other links as it says); true when linked. */
	virtual bool TryCreateConnection(UEdGraphPin* A, UEdGraphPin* B) const;
	virtual void BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const;
	virtual void BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const;
	virtual void BreakNodeLinks(UEdGraphNode& TargetNode) const;
	/** Adds the nodes every new graph of this kind starts with (none by default). */
	virtual void CreateDefaultNodesForGraph(UEdGraph& Graph) const {}
};
