#pragma once

#include "CoreMinimal.h"
#include "MaterialGraph/MaterialGraphNode_Base.h"

class UMaterial;
class UMaterialExpression;

/**
 * The node of one material expression. Its input pins are one per expression input ("required" or "optional"
 * as the expression needs it linked), then one "optional" pin per property the expression shows as a pin (it
 * edits the property and takes no link); its output pins are one per expression output, a "mask" pin with the
 * channels as sub-category where the output picks channels. Pins the node shows without a label get a made-up
 * name ("Output", "Output2", ...) to be found by.
 */
class UMaterialGraphNode : public UMaterialGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode, UMaterialGraphNode_Base, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode() = default;

	TObjectPtr<UMaterialExpression> MaterialExpression;

	/**
	 * The pin name of an expression input of that name: long names shortened as the node shows them ("Coordinates"
	 * is "UVs", "Exponent" is "Exp"), none for an input the node leaves unlabelled ("Input").
	 */
	UNREALED_API static FName GetShortenPinName(const FName PinName);

	UNREALED_API void AllocateDefaultPins() override;
	void PostPlacedNewNode() override;
	/**
	 * The expression copied inside the node's text moves into the graph's material, as the material editor does
	 * with pasted nodes: the material holds it, it gets its own GUID, and its inputs and position become what the
	 * node's pins and place say. An expression the node does not own (one of a material) is left where it is.
	 */
	UNREALED_API void PostPasteNode() override;
	/** The expression moves inside the node for the copy, so that the node's text carries it as a sub-object block. */
	void PrepareForCopying() override;
	/** Once the copy is exported, the expression goes back to the material it belongs to. */
	UNREALED_API void PostCopyNode();
	/** The expression's caption lines, last line first; in lists, what the expression is ("Multiply", "Texture Sample"). */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	/** The index of the expression output an output pin of this node stands for (found by the pin's name), or INDEX_NONE. */
	UNREALED_API int32 GetOutputIndex(const UEdGraphPin* OutputPin) const;

private:
	/** Removes every pin with its links, and the links of the material's expressions to this node's expression. */
	void DropPastedPins(UMaterial& Material);
	/** The names of the pins of one direction the node makes, in order: how a pasted node's pins are found. */
	virtual TArray<FName> MadePinNames(EEdGraphPinDirection Direction) const;
};
