#pragma once

#include "CoreMinimal.h"
#include "Materials/Material.h"
#include "MaterialGraph/MaterialGraphNode_Base.h"

/** The material's final node: an input pin per material output ("Base Color", "Metallic", ...). */
class UMaterialGraphNode_Root : public UMaterialGraphNode_Base
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode_Root, UMaterialGraphNode_Base, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode_Root() = default;

	TObjectPtr<UMaterial> Material;

	/** The material output that an input pin of this node stands for; MP_MAX for other pins. */
	UNREALED_API static EMaterialProperty GetPinProperty(const UEdGraphPin* Pin);

	UNREALED_API void AllocateDefaultPins() override;
	/** The material's name. */
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool CanUserDeleteNode() const override { return false; }
	/** A material has one root: copies of it are not pasted. */
	bool CanDuplicateNode() const override { return false; }
};
