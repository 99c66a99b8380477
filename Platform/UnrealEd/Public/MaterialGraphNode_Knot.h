#pragma once

#include "CoreMinimal.h"
#include "MaterialGraph/MaterialGraphNode.h"

/**
 * The node of a reroute expression: a control point on a wire, with one wildcard input ("InputPin") and one wildcard
 * output ("OutputPin") that show no names; its title can be renamed (it is the node's comment).
 */
class UMaterialGraphNode_Knot : public UMaterialGraphNode
{
	DECLARE_CLASS_INTRINSIC(UMaterialGraphNode_Knot, UMaterialGraphNode, CLASS_Native, TEXT("/Script/UnrealEd"), UNREALED_API)

public:
	UMaterialGraphNode_Knot();

	void AllocateDefaultPins() override;
	FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	bool ShouldOverridePinNames() const override;
	FText GetPinNameOverride(const UEdGraphPin& Pin) const override;
	void OnRenameNode(const FString& NewName) override;

	UEdGraphPin* GetInputPin() const { return UMaterialGraphNode::GetInputPin(0); }
	UEdGraphPin* GetOutputPin() const { return UMaterialGraphNode::GetOutputPin(0); }

private:
	TArray<FName> MadePinNames(EEdGraphPinDirection Direction) const override;
};
