#pragma once

#include "CoreMinimal.h"
#include "MaterialGraph/MaterialGraphNode_Base.h"

class UMaterialExpression;

/** The node of one material expression: an input pin per expression input, an output pin per output. */
class UNREALED_API UMaterialGraphNode : public UMaterialGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode, UMaterialGraphNode_Base, CLASS_Native, TEXT("/Script/UnrealEd"))

public:
	UMaterialGraphNode() = default;

	TObjectPtr<UMaterialExpression> MaterialExpression;

	void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	/**
	 * The expression copied inside the node's text moves into the graph's material, as the material editor does
	 * with pasted nodes: the material holds it, it gets its own GUID, and its inputs and position become what the
	 * node's pins and place say. An expression the node does not own (one of a material) is left where it is.
	 */
	void PostPasteNode() override;
	/** The expression moves inside the node for the copy, so that the node's text carries it as a sub-object block. */
	void PrepareForCopying() override;
	/** Once the copy is exported, the expression goes back to the material it belongs to. */
	void PostCopyNode();
	/** The expression's caption lines, last line first; in lists, what the expression is ("Multiply", "Texture Sample"). */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
};
