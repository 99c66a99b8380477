#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraph.h"
#include "Materials/Material.h"

class UMaterialExpression;
class UMaterialGraphNode;
class UMaterialGraphNode_Root;

/** One input of the material's final node: the name it shows, the material property it feeds, its tool tip. */
struct FMaterialInputInfo
{
	FMaterialInputInfo() {}

	FMaterialInputInfo(const FText& InName, EMaterialProperty InProperty, const FText& InToolTip)
		: Name(InName), Property(InProperty), ToolTip(InToolTip)
	{
	}

	/** The material's input for the property; every property of the list has one. */
	FExpressionInput& GetExpressionInput(UMaterial* Material) const
	{
		check(Material);
		FExpressionInput* Input = Material->GetExpressionInputForProperty(Property);
		check(Input);
		return *Input;
	}

	const FText& GetName() const { return Name; }

	EMaterialProperty GetProperty() const { return Property; }

	const FText& GetToolTip() const { return ToolTip; }

private:
	FText Name;
	EMaterialProperty Property;
	FText ToolTip;
};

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
	/** The final node's inputs in the order of its pins (a root pin's SourceIndex is its place here); not saved. */
	TArray<FMaterialInputInfo> MaterialInputs;

	/**
	 * Replaces every node with nodes for the material's root and expressions, linked as the material links them. The
	 * root has a pin for every material input, whatever the material uses: the editor only draws the ones that apply.
	 */
	UNREALED_API void RebuildGraph();
	/** Adds the node of one expression, placed where the expression is. */
	UNREALED_API UMaterialGraphNode* AddExpression(UMaterialExpression* Expression, bool bUserInvoked);
	/** Makes the graph's links those of the material's inputs. */
	UNREALED_API void LinkGraphNodesFromMaterial();
	/** Makes the material's inputs, and its expressions' positions, those of the graph. */
	UNREALED_API void LinkMaterialExpressionsFromGraph();
	/** The place of the property's input in MaterialInputs, or INDEX_NONE. */
	UNREALED_API int32 GetInputIndexForProperty(EMaterialProperty Property) const;

private:
	/**
	 * The output an input reads: its output index, or for an input written before inputs kept one (index 0 with a
	 * mask), the output whose mask is the input's; the last output when neither fits.
	 */
	int32 GetValidOutputIndex(const FExpressionInput* Input) const;
};
