#pragma once

#include "CoreMinimal.h"
#include "K2Node_Composite.h"

/**
 * A collapsed graph built from a typed expression ("(a + b) * 0.5 > FClamp(c, 0, 1)"): each operator and each
 * function of the math library becomes a call in BoundGraph, each name that is not a function becomes an input
 * (a double), numbers and true/false become pin values, and the result is the "ReturnValue" output. An expression
 * that does not parse or whose types have no function leaves the graph as it was and records the error for the
 * compile.
 */
class BLUEPRINTGRAPH_API UK2Node_MathExpression : public UK2Node_Composite
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MathExpression, UK2Node_Composite, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MathExpression() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAll; }

	/** The expression the graph was built from. */
	FString Expression;
	/** Whether the node was made after rotator pins changed their component order (every node placed now is). */
	bool bMadeAfterRotChange = false;

	/** Deepest nesting of parentheses, unary operators and calls an expression may have. */
	static constexpr int32 MaxExpressionDepth = 64;

private:
	/** Sets the expression and builds the graph from it (or records why it cannot). */
	void RebuildExpression(FString InExpression);

public:
	void PostPlacedNewNode() override;
	/** Renaming the node types a new expression. */
	void OnRenameNode(const FString& NewName) override;
	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;
};
