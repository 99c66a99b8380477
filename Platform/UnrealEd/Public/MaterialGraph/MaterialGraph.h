#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"

class UMaterial;
class UMaterialExpression;
struct FExpressionInput;
class UMaterialGraphNode;
class UMaterialGraphNode_Root;

/**
 * The editor's view of a material: a node per expression and a root node whose inputs are the material's
 * outputs. The material is the truth: RebuildGraph makes the graph from it, and LinkMaterialExpressionsFromGraph
 * writes links (and node positions) made on the graph back into it.
 */
class UMaterialGraph : public UEdGraph
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraph, UEdGraph, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UNREALED_API UMaterialGraph() = default;

	TObjectPtr<UMaterial> Material;
	TObjectPtr<UMaterialGraphNode_Root> RootNode;

	/** Replaces every node with nodes for the material's root and expressions, linked as the material links them. */
	UNREALED_API void RebuildGraph();
	/** Adds the node of one expression, placed where the expression is. */
	UNREALED_API UMaterialGraphNode* AddExpression(UMaterialExpression* Expression, bool bUserInvoked);
	/** Makes the graph's links those of the material's inputs. */
	UNREALED_API void LinkGraphNodesFromMaterial();
	/** Makes the material's inputs, and its expressions' positions, those of the graph. */
	UNREALED_API void LinkMaterialExpressionsFromGraph();

private:
	/**
	 * The output an input reads: its output index, or for an input written before inputs kept one (index 0 with a
	 * mask), the output whose mask is the input's; the last output when neither fits.
	 */
	int32 GetValidOutputIndex(const FExpressionInput* Input) const;
};
