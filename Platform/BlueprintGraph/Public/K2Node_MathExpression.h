#pragma once

#include "CoreMinimal.h"
#include "K2Node_Composite.h"

class FCompilerResultsLog;

/**
 * A collapsed graph built from a typed expression ("(a + b) * 0.5 > clamp(c, 0, 1)"): each operator and each
 * function of the Blueprint function libraries becomes a call in BoundGraph, each name of a variable the Blueprint
 * declares (or a local variable of the node's function) a getter of that variable, each other name an input (a
 * double), each literal a pin value, and the result the "ReturnValue" output. A good expression is kept as the tree it
 * parsed to writes it again, a variable by its id ("({GUID} * 2)", titled with the variable's name); one that does not
 * parse or build leaves no graph, keeps the text as typed, and keeps its errors for the compile.
 */
class BLUEPRINTGRAPH_API UK2Node_MathExpression : public UK2Node_Composite
{
	DECLARE_CLASS_INTRINSIC(UK2Node_MathExpression, UK2Node_Composite, CLASS_Native, TEXT("/Script/BlueprintGraph"))

public:
	UK2Node_MathExpression() { OrphanedPinSaveMode = ESaveOrphanPinMode::SaveAll; }

	/** The math expression to evaluate. */
	FString Expression;
	/** Whether the node was made after rotator pins changed their component order (every node placed now is). */
	bool bMadeAfterRotChange = false;

	void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent) override;
	/** Renaming the node types a new expression. */
	void OnRenameNode(const FString& NewName) override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	void PostPlacedNewNode() override;
	/** Builds the graph again from the expression (a pasted node's text included) before remaking the pins. */
	void ReconstructNode() override;
	void ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const override;
	FText GetTooltipText() const override;
	FText GetKeywords() const override;
	void GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const override;

private:
	/** Clears the graph, then parses the new expression and builds the graph from it, logging why it cannot. */
	void RebuildExpression(FString NewExpression);
	/** Removes the generated nodes, the result pin, the errors and the expression, ready for a new one. */
	void ClearExpression();
	/** The expression without its outermost parentheses, which add nothing to reading it. */
	FString SanitizeDisplayExpression(FString InExpression) const;
	/** The title's two lines: the expression and the node's kind. */
	FText GetFullTitle(FText InExpression) const;

	/** The errors of the last build, kept for the compile. */
	TSharedPtr<FCompilerResultsLog> CachedMessageLog;
	/** The expression as the title shows it, set by the last build. */
	mutable FText CachedDisplayExpression;
};
