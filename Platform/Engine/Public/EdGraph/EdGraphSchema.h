#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "UObject/Object.h"

/** The kind of graph a schema's graph is, as the Blueprint tools tell them apart. */
enum EGraphType : int
{
	GT_Function,
	GT_Ubergraph,
	GT_Macro,
	GT_Animation,
	GT_StateMachine,
	GT_MAX,
};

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

/** A schema's verdict on a connection between two pins, with the reason shown to the user. */
struct FPinConnectionResponse
{
	FPinConnectionResponse() = default;
	FPinConnectionResponse(const ECanCreateConnectionResponse InResponse, FText InMessage) : Message(MoveTemp(InMessage)), Response(InResponse) {}
	FPinConnectionResponse(const ECanCreateConnectionResponse InResponse, const FString& InMessage) : Message(FText::FromString(InMessage)), Response(InResponse) {}
	FPinConnectionResponse(const ECanCreateConnectionResponse InResponse, const TCHAR* InMessage) : Message(FText::FromString(InMessage)), Response(InResponse) {}

	FText Message;
	TEnumAsByte<ECanCreateConnectionResponse> Response = CONNECT_RESPONSE_MAKE;

	bool CanSafeConnect() const { return Response == CONNECT_RESPONSE_MAKE; }
	bool operator==(const FPinConnectionResponse& Other) const { return Response == Other.Response && Message.ToString() == Other.Message.ToString(); }
};

/** Something a graph's menu offers to do, such as placing a node. */
struct FEdGraphSchemaAction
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
 * The rules of a kind of graph: which connections are allowed, what a pin's default may be and what a new
 * graph holds. The base refuses every connection; each graph kind's schema gives its own rules.
 */
class UEdGraphSchema : public UObject
{
	DECLARE_CLASS_INTRINSIC(UEdGraphSchema, UObject, CLASS_Native, TEXT("/Script/Engine"), ENGINE_API)

public:
	UEdGraphSchema() = default;

	/** Whether A and B (in either order) may be linked, and what linking them breaks. */
	virtual const FPinConnectionResponse CanCreateConnection(const UEdGraphPin* A, const UEdGraphPin* B) const
	{
		return FPinConnectionResponse(CONNECT_RESPONSE_DISALLOW, TEXT("Not implemented by this schema"));
	}
	/** Asks CanCreateConnection and applies its verdict (breaking other links as it says); true when linked. */
	ENGINE_API virtual bool TryCreateConnection(UEdGraphPin* A, UEdGraphPin* B) const;
	/** Whether the types of the two pins fit, ignoring how many links they hold. */
	/** Links A and B through a node that converts between them (what CONNECT_RESPONSE_MAKE_WITH_CONVERSION_NODE asks for). */
	ENGINE_API virtual bool CreateAutomaticConversionNodeAndConnections(UEdGraphPin* A, UEdGraphPin* B) const { return false; }
	ENGINE_API virtual bool ArePinsCompatible(const UEdGraphPin* PinA, const UEdGraphPin* PinB, const UClass* CallingContext = nullptr, bool bIgnoreArray = false) const;
	ENGINE_API virtual void BreakPinLinks(UEdGraphPin& TargetPin, bool bSendsNodeNotifcation) const;
	ENGINE_API virtual void BreakSinglePinLink(UEdGraphPin* SourcePin, UEdGraphPin* TargetPin) const;
	ENGINE_API virtual void BreakNodeLinks(UEdGraphNode& TargetNode) const;

	/** Empty when the pin may take the default (text, object or localised text), else why it may not. */
	ENGINE_API virtual FString IsPinDefaultValid(const UEdGraphPin* Pin, const FString& NewDefaultValue, TObjectPtr<UObject> NewDefaultObject, const FText& InNewDefaultText) const;
	/** Sets the pin's default text and tells its node; schemas that check defaults refuse bad ones. */
	ENGINE_API virtual void TrySetDefaultValue(UEdGraphPin& Pin, const FString& NewDefaultValue, bool bMarkAsModified = true) const;
	ENGINE_API virtual void TrySetDefaultObject(UEdGraphPin& Pin, UObject* NewDefaultObject, bool bMarkAsModified = true) const;
	ENGINE_API virtual void TrySetDefaultText(UEdGraphPin& InPin, const FText& InNewDefaultText, bool bMarkAsModified = true) const;
	/**
	 * Whether the pin holds InValue: a text pin's text against the text InValue writes, other pins by their default's
	 * text, without case; an empty InValue matches a pin with no default at all.
	 */
	ENGINE_API virtual bool DoesDefaultValueMatch(const UEdGraphPin& InPin, const FString& InValue) const;
	/** Whether the pin holds the default it was made with (its AutogeneratedDefaultValue), as DoesDefaultValueMatch compares. */
	ENGINE_API virtual bool DoesDefaultValueMatchAutogenerated(const UEdGraphPin& InPin) const;
	/** The pin's name as the editor shows it: its friendly name, else its name (nothing for an unnamed pin). */
	ENGINE_API virtual FText GetPinDisplayName(const UEdGraphPin* Pin) const;
	/** Sets the pin's default back to the one it was made with; nothing in a schema without pin defaults of its own. */
	virtual void ResetPinToAutogeneratedDefaultValue(UEdGraphPin* Pin, bool bCallModifyCallbacks = true) const {}

	/** Adds the nodes every new graph of this kind starts with (none by default). */
	virtual void CreateDefaultNodesForGraph(UEdGraph& Graph) const {}

	/**
	 * A node to put in Graph in place of Node, which may not go there, made unique in its graph; none by default. The
	 * names the substitute takes are added to InOutExtraNames, so that further substitutes pick others. The caller
	 * destroys Node once a substitute is returned.
	 */
	virtual UEdGraphNode* CreateSubstituteNode(UEdGraphNode* Node, const UEdGraph* Graph, FObjectInstancingGraph* InstanceGraph, TSet<FName>& InOutExtraNames) const { return nullptr; }

	/** The kind of graph TestEdGraph is (a function graph unless a schema knows better). */
	virtual EGraphType GetGraphType(const UEdGraph* TestEdGraph) const { return GT_Function; }
};
