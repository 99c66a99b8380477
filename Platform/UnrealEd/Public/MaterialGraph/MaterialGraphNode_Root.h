#pragma once

#include "CoreMinimal.h"
#include "Materials/Material.h"
#include "MaterialGraph/MaterialGraphNode_Base.h"

/**
 * The material's final node: an input pin per entry of its graph's MaterialInputs, in that order, each pin's
 * SourceIndex its place there.
 */
class UMaterialGraphNode_Root : public UMaterialGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode_Root, UMaterialGraphNode_Base, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode_Root() = default;

	TObjectPtr<UMaterial> Material;

	/** The material's name. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool CanUserDeleteNode() const override { return false; }
	/** A material has one root: copies of it are not pasted. */
	bool CanDuplicateNode() const override { return false; }
	/** The node goes where the material keeps it. */
	void PostPlacedNewNode() override;

	/**
	 * A "materialinput" pin per input, typed by the value it takes ("rgba", "red", "rgb", "rg"); an input the editor
	 * does not let the user type a value into has no sub-category and no value.
	 */
	void CreateInputPins() override;
};
